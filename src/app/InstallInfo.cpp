/*
 * Collects facts about the machine and the installation, turns each into text and stores it
 * through WriteSetting, and sets the folder the help is read from. The free-space figure is
 * measured on TempFolder and the help path is built on AppPath, so both have to be set before
 * these functions run.
 */
#include "app/InstallInfo.h"

#include <exception>
#include <string>

#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/System.h"
#include "services/DirectSound.h"

void RecordInstallInfo() {
    WriteSetting("", "InstalledPath", platform::ProgramFolder());
    WriteSetting("", "FreeHardDisk", std::to_string(FreeDiskBytes()));
}

void RecordMemoryInfo() {
    const platform::MemoryStatus status = platform::ReadMemoryStatus();
    // The full 64-bit figure: machines with more than 2 GB must not record a wrapped negative size.
    WriteSetting("", "PhyMemorySz", std::to_string(status.TotalPhysical));
    WriteSetting("", "PhyMemoryLoad", std::to_string(status.LoadPercent));
    WriteSetting("", "TotalPhyMemory", std::to_string(status.TotalPhysical));
}

void RecordDirectXVersion() {
    constexpr int32_t VERSION_FLAG = 0x40000;
    std::string value;
    try {
        int32_t version = 0;
        int32_t revision = 0;
        // A non-zero answer counts as success: version 0x40008 with revision 2 is recorded as
        // "DirectX-8-2". An answer of 0 gives "DirectX-0-0".
        if (services::DirectXSetupGetVersion(version, revision) != 0) {
            version &= ~VERSION_FLAG;
        } else {
            version = 0;
            revision = 0;
        }
        value = "DirectX-" + std::to_string(version) + "-" + std::to_string(revision);
    } catch (const std::exception&) {
        value = "ErrorInDetecting";
    }
    WriteSetting("", "DirectXInstalled", value);
}

int64_t FreeDiskBytes() {
    const int64_t bytes = platform::FreeDiskBytes(TempFolder + "/");
    return bytes < 0 ? 0 : bytes;
}

void BindHelpFile() { HelpFile = AppPath + "/" + platform::ExecutableBaseName() + ".help/"; }
