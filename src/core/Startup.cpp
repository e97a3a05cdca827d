#include "core/Startup.h"

#include <filesystem>

#include "core/Settings.h"
#include "core/TextRuntime.h"
#include "platform/System.h"

bool ErrorTrap = false;
std::string AppPath;
std::string TempFolder;
std::string BaseFolder;
std::string BeatFolder;
std::string StarFolder;
std::string SongFolder;

void InitPaths() {
    AppPath = platform::ProgramFolder();
    TempFolder = platform::TempPath();
    if (!TempFolder.empty() && TempFolder.back() == '/') TempFolder.pop_back();
    std::error_code error;
    const bool exists = std::filesystem::exists(TempFolder, error);
    if (Trim(TempFolder).empty() || !exists || std::filesystem::is_regular_file(TempFolder, error)) {
        TempFolder = AppPath;
    }
}

void InitLibraryFolders() {
    BaseFolder = AppPath + "/Zubi/";
    BeatFolder = BaseFolder + "Beats/";
    StarFolder = BaseFolder + "Stars/";
    SongFolder = BaseFolder + "Songs/";
}

int64_t FreeDiskBytes() {
    const int64_t bytes = platform::FreeDiskBytes(TempFolder + "/");
    return bytes < 0 ? 0 : bytes;
}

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

void ResetStartup() {
    ErrorTrap = false;
    AppPath.clear();
    TempFolder.clear();
    BaseFolder.clear();
    BeatFolder.clear();
    StarFolder.clear();
    SongFolder.clear();
}
