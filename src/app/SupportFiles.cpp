#include "app/SupportFiles.h"

#include <string>

#include "core/Helpers.h"
#include "core/LibraryPath.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/Dialogs.h"
#include "platform/Process.h"
#include "platform/TextRuntime.h"

namespace {

constexpr const char* UNPACKED_KEY = "ZubiDecompRel1";
// Not plain "Zubi": that is the name of the library folder beside it, and one folder cannot hold both.
constexpr const char* UNPACKER_NAME = "Zubi.exe";
// The marker beat comes from an archive made on a system that ignores letter case.
constexpr const char* UNPACKED_MARKER = "Alarm";
constexpr const char* UNPACKED_MARKER_EXTENSION = ".Wav";
constexpr int UNPACK_WAIT_MS = 500;
}  // namespace

void UnpackSupportFiles() {
    if (Val(ReadSetting("", UNPACKED_KEY, "0")) == 1) return;
    const std::string unpacker = AppPath + "/" + UNPACKER_NAME;
    if (!FileExists(unpacker)) {
        platform::MsgBox("Some support files are missing\r\nPlease reinstall");
        return;
    }
    platform::ChildProcess process;
    if (process.Start(unpacker)) {
        while (process.Wait(UNPACK_WAIT_MS) == platform::ChildProcess::WaitResult::TimedOut) {
        }
    }
    platform::Sleep(UNPACK_WAIT_MS);
    if (!ResolveLibraryPath(BeatFolder, UNPACKED_MARKER, UNPACKED_MARKER_EXTENSION).empty())
        WriteSetting("", UNPACKED_KEY, "1");
}
