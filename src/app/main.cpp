#include "app/ComposerMain.h"
#include "core/Helpers.h"
#include "editor/MainFrm.h"
#include "kit/GuardedApplication.h"
#include "playback/PlayMod.h"
#include "qtdesktop/QtDialogs.h"
#include "qtdesktop/QtHelp.h"
#include "qtdesktop/QtPictureReader.h"
#include "qtdesktop/QtShell.h"
#include "qtsound/QtCaptureSystem.h"
#include "qtsound/QtSoundSystem.h"
#include "sound/RenderWorkers.h"

int main(int argc, char* argv[]) {
    StartRenderWorkers();
    GuardedApplication application(argc, argv);
    platform::QtDialogs dialogs;
    platform::SetDialogs(&dialogs);
    platform::QtShell shell;
    platform::SetShell(&shell);
    platform::QtHelp help(OpenWithShell);
    platform::SetHelp(&help);
    platform::QtPictureReader pictureReader;
    platform::SetPictureReader(&pictureReader);
    platform::QtSoundSystem soundSystem;
    platform::SetSoundSystem(&soundSystem);
    platform::QtCaptureSystem captureSystem;
    platform::SetCaptureSystem(&captureSystem);
    const std::unique_ptr<MainFrm> window = Main();
    const int status = window != nullptr ? QApplication::exec() : 0;
    // The player and its sound buffers go before the sound system and the application object.
    ReleasePlayDll();
    platform::SetCaptureSystem(nullptr);
    platform::SetSoundSystem(nullptr);
    platform::SetPictureReader(nullptr);
    platform::SetHelp(nullptr);
    platform::SetShell(nullptr);
    platform::SetDialogs(nullptr);
    return status;
}
