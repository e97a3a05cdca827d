#include "app/ComposerMain.h"
#include "core/Helpers.h"
#include "core/SoundMemory.h"
#include "editor/MainFrm.h"
#include "kit/GuardedApplication.h"
#include "playback/PlayMod.h"
#include "qtdesktop/QtDialogs.h"
#include "qtdesktop/QtHelp.h"
#include "qtdesktop/QtPictureReader.h"
#include "qtdesktop/QtShell.h"
#include "sound/RenderWorkers.h"
#include "soundserver/ServerCaptureSystem.h"
#include "soundserver/ServerSoundSystem.h"

int main(int argc, char* argv[]) {
    StartRenderWorkers();
    KeepSoundPagesTrimmed();
    GuardedApplication application(argc, argv);
    services::QtDialogs dialogs;
    services::SetDialogs(&dialogs);
    services::QtShell shell;
    services::SetShell(&shell);
    services::QtHelp help(OpenWithShell);
    services::SetHelp(&help);
    platform::QtPictureReader pictureReader;
    platform::SetPictureReader(&pictureReader);
    services::ServerSoundSystem soundSystem;
    services::SetSoundSystem(&soundSystem);
    services::ServerCaptureSystem captureSystem;
    services::SetCaptureSystem(&captureSystem);
    const std::unique_ptr<MainFrm> window = Main();
    const int status = window != nullptr ? QApplication::exec() : 0;
    // The player and its sound buffers go before the sound system and the application object.
    ReleasePlayDll();
    services::SetCaptureSystem(nullptr);
    services::SetSoundSystem(nullptr);
    platform::SetPictureReader(nullptr);
    services::SetHelp(nullptr);
    services::SetShell(nullptr);
    services::SetDialogs(nullptr);
    return status;
}
