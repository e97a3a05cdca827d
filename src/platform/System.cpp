#include "platform/System.h"

#include <sys/mman.h>
#include <sys/sysinfo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace platform {
namespace {

std::optional<std::string> programFolder;
std::optional<std::string> executableBaseName;
std::optional<std::string> tempPath;

// Asked once, at start-up: once the file is deleted or replaced while the program runs (an update), the
// system names it "<path> (deleted)", and the settings would go to a file of that name.
const std::filesystem::path& RunningExecutable() {
    static const std::filesystem::path executable = [] {
        std::error_code error;
        return std::filesystem::read_symlink("/proc/self/exe", error);
    }();
    return executable;
}

// MemAvailable counts the page cache the system gives back on demand, as a memory load figure should.
std::optional<uint64_t> AvailableBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> name >> kilobytes >> unit) {
        if (name == "MemAvailable:") return kilobytes * 1024;
    }
    return std::nullopt;
}

}  // namespace

std::string ProgramFolder() {
    if (programFolder) return *programFolder;
    return RunningExecutable().parent_path().string();
}

void SetProgramFolder(const std::string& folder) { programFolder = folder; }

std::string ExecutableBaseName() {
    if (executableBaseName) return *executableBaseName;
    return RunningExecutable().filename().string();
}

void SetExecutableBaseName(const std::string& name) { executableBaseName = name; }

std::string TempPath() {
    if (tempPath) return *tempPath;
    const char* fromEnvironment = std::getenv("TMPDIR");
    std::string folder = (fromEnvironment != nullptr && *fromEnvironment != '\0') ? fromEnvironment : "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

void SetTempPath(const std::string& folder) { tempPath = folder; }

int64_t FreeDiskBytes(const std::string& path) {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(path, error);
    if (error) return -1;
    return static_cast<int64_t>(space.available);
}

MemoryStatus ReadMemoryStatus() {
    MemoryStatus status;
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return status;
    status.TotalPhysical = static_cast<uint64_t>(info.totalram) * info.mem_unit;
    const uint64_t available = AvailableBytes().value_or(static_cast<uint64_t>(info.freeram) * info.mem_unit);
    if (status.TotalPhysical > 0 && available <= status.TotalPhysical) {
        status.LoadPercent = static_cast<uint32_t>(100 - available * 100 / status.TotalPhysical);
    }
    return status;
}

// A reservation that is never touched takes address space and nothing else.
bool AddressSpaceLeft(uint64_t bytes) {
    void* probe = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED) return false;
    munmap(probe, bytes);
    return true;
}

void ResetSystem() {
    programFolder.reset();
    executableBaseName.reset();
    tempPath.reset();
}

}  // namespace platform
