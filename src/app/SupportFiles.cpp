#include "app/SupportFiles.h"

#include <algorithm>
#include <string>

#include "core/BusyIndicator.h"
#include "core/Helpers.h"
#include "core/LibraryPath.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/Process.h"
#include "platform/TextRuntime.h"
#include "services/Dialogs.h"

namespace {

constexpr const char* UNPACKED_KEY = "ZubiDecompRel1";
// Not plain "Zubi": that is the name of the library folder beside it, and one folder cannot hold both.
constexpr const char* UNPACKER_NAME = "Zubi.exe";
// The pause after the unpacker has ended.
constexpr int UNPACK_PAUSE_MS = 500;
// Short enough for the main window, shown before the unpacker starts, to be drawn and kept drawn.
constexpr int PULSE_STEP_MS = 100;

void PauseBusy(int ms) {
    for (int waited = 0; waited < ms; waited += PULSE_STEP_MS) {
        platform::Sleep(std::min(PULSE_STEP_MS, ms - waited));
        BusyPulse();
    }
}

}  // namespace

void UnpackSupportFiles() {
    if (Val(ReadSetting("", UNPACKED_KEY, "0")) == 1) return;
    const std::string unpacker = AppPath + "/" + UNPACKER_NAME;
    if (!FileExists(unpacker)) {
        services::MsgBox("Some support files are missing\r\nPlease reinstall");
        return;
    }
    const BusyScope busy;
    platform::ChildProcess process;
    if (process.Start(unpacker)) {
        while (process.Wait(PULSE_STEP_MS) == platform::ChildProcess::WaitResult::TimedOut) BusyPulse();
    }
    PauseBusy(UNPACK_PAUSE_MS);
    // In any letter case: the marker may come from an archive made on a system that ignores it.
    if (!ResolveLibraryPath(BeatFolder, MARKER_BEAT, MARKER_EXTENSION).empty())
        WriteSetting("", UNPACKED_KEY, "1");
}
