#include "platform/System.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace platform {
namespace {

std::optional<std::string> programFolder;
std::optional<std::string> executableBaseName;
std::optional<std::string> tempPath;
std::optional<MemorySources> memorySources;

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

uint64_t LimitOf(int resource) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return ResourceLimits::UNLIMITED;
    return static_cast<uint64_t>(limit.rlim_cur);
}

ResourceLimits ReadResourceLimits() {
    return {LimitOf(RLIMIT_AS), LimitOf(RLIMIT_DATA), LimitOf(RLIMIT_NPROC), LimitOf(RLIMIT_NOFILE)};
}

// The number a cgroup file starts with; nothing for "max" (no limit) or a missing file.
std::optional<uint64_t> CgroupNumber(const std::filesystem::path& file) {
    std::ifstream in(file);
    uint64_t value = 0;
    if (!(in >> value)) return std::nullopt;
    return value;
}

uint64_t RoomBeside(uint64_t limit, uint64_t used) { return limit > used ? limit - used : 0; }

// The cgroup and its ancestors, the cgroup first, as folders of the tree at root.
std::vector<std::filesystem::path> CgroupAndAncestors(const std::filesystem::path& root, std::string path) {
    std::vector<std::filesystem::path> folders;
    for (;;) {
        folders.push_back(root / std::filesystem::path(path).relative_path());
        const size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || path == "/") break;
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
    return folders;
}

// The files that hold a cgroup's limits and the usage that counts against them, by cgroup version. The
// usage includes the page cache of files read, of which the inactive part the system gives back before it
// would stop the process.
struct CgroupFiles {
    const char* Limit;
    const char* Usage;
    const char* InactiveFileKey;  // in memory.stat
};
// memory.high is where the system starts to reclaim from the cgroup, not where it stops the process: a
// cgroup over it still gets what it asks for, only more slowly.
const CgroupFiles CGROUP_V2{"memory.max", "memory.current", "inactive_file"};
const CgroupFiles CGROUP_V1{"memory.limit_in_bytes", "memory.usage_in_bytes", "total_inactive_file"};

// A "key value" line of a file such as memory.stat; 0 when it is missing.
uint64_t KeyedNumber(const std::filesystem::path& file, const std::string& wanted) {
    std::ifstream in(file);
    std::string key;
    uint64_t value = 0;
    while (in >> key >> value) {
        if (key == wanted) return value;
    }
    return 0;
}

uint64_t CgroupUsage(const std::filesystem::path& folder, const CgroupFiles& files) {
    const uint64_t usage = CgroupNumber(folder / files.Usage).value_or(0);
    const uint64_t inactiveFile = KeyedNumber(folder / "memory.stat", files.InactiveFileKey);
    return usage > inactiveFile ? usage - inactiveFile : 0;
}

uint64_t CgroupRoom(const std::vector<std::filesystem::path>& folders, const CgroupFiles& files) {
    uint64_t room = UINT64_MAX;
    for (const std::filesystem::path& folder : folders) {
        const uint64_t used = CgroupUsage(folder, files);
        if (const std::optional<uint64_t> limit = CgroupNumber(folder / files.Limit))
            room = std::min(room, RoomBeside(*limit, used));
    }
    return room;
}

bool NamesController(const std::string& controllers, const std::string& wanted) {
    std::istringstream list(controllers);
    std::string controller;
    while (std::getline(list, controller, ',')) {
        if (controller == wanted) return true;
    }
    return false;
}

// A cgroup the process belongs to under a controller, as its folder and those of its ancestors, in the
// unified hierarchy (version 2) or in the controller's own tree (version 1).
struct ControlledCgroup {
    std::vector<std::filesystem::path> Folders;
    bool Unified = false;
};

// The unified hierarchy ("0::/path") and the controller's tree of the first version
// ("N:...,controller,...:/path"), as the process's cgroup file names them.
std::vector<ControlledCgroup> CgroupsUnder(const MemorySources& sources, const std::string& controller) {
    std::ifstream in(std::filesystem::path(sources.ProcessFolder) / "cgroup");
    const std::filesystem::path root(sources.CgroupRoot);
    std::vector<ControlledCgroup> cgroups;
    std::string line;
    while (std::getline(in, line)) {
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (line.compare(0, first, "0") == 0 && controllers.empty()) {
            cgroups.push_back({CgroupAndAncestors(root, path), true});
        } else if (NamesController(controllers, controller)) {
            cgroups.push_back({CgroupAndAncestors(root / controller, path), false});
        }
    }
    return cgroups;
}

// The least room under the memory limits of the cgroups the process belongs to.
uint64_t CgroupsRoom(const MemorySources& sources) {
    uint64_t room = UINT64_MAX;
    for (const ControlledCgroup& cgroup : CgroupsUnder(sources, "memory"))
        room = std::min(room, CgroupRoom(cgroup.Folders, cgroup.Unified ? CGROUP_V2 : CGROUP_V1));
    return room;
}

// The least number of tasks the cgroups the process belongs to still let it make (pids.max beside
// pids.current, the same files in both versions).
uint64_t CgroupsTasksLeft(const MemorySources& sources) {
    uint64_t left = UINT64_MAX;
    for (const ControlledCgroup& cgroup : CgroupsUnder(sources, "pids")) {
        for (const std::filesystem::path& folder : cgroup.Folders) {
            if (const std::optional<uint64_t> limit = CgroupNumber(folder / "pids.max"))
                left = std::min(left, RoomBeside(*limit, CgroupNumber(folder / "pids.current").value_or(0)));
        }
    }
    return left;
}

// The first number on a line of a status file ("VmSize:  1234 kB", "Uid: 1000 1000 ...", "Threads: 4").
std::optional<uint64_t> StatusNumber(const std::filesystem::path& status, const std::string& name) {
    std::ifstream in(status);
    const std::string key = name + ":";
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::istringstream value(line.substr(key.size()));
        uint64_t number = 0;
        if (value >> number) return number;
        return std::nullopt;
    }
    return std::nullopt;
}

// A size line of the process's status file in bytes, 0 when it is missing.
uint64_t StatusBytes(const MemorySources& sources, const std::string& name) {
    return StatusNumber(std::filesystem::path(sources.ProcessFolder) / "status", name).value_or(0) * 1024;
}

// The threads of every process of the user, which the system counts against the user's task limit.
uint64_t TasksOfUser(const std::filesystem::path& processes, uint64_t user) {
    uint64_t tasks = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(processes, error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::filesystem::path status = entry.path() / "status";
        if (StatusNumber(status, "Uid") == user) tasks += StatusNumber(status, "Threads").value_or(0);
    }
    return tasks;
}

// The system does not hold the superuser to the task limit.
uint64_t UserTasksLeft(const MemorySources& sources, uint64_t limit) {
    const std::optional<uint64_t> user =
        StatusNumber(std::filesystem::path(sources.ProcessFolder) / "status", "Uid");
    if (limit == ResourceLimits::UNLIMITED || !user || *user == 0) return UINT64_MAX;
    return RoomBeside(limit, TasksOfUser(sources.ProcessesFolder, *user));
}

uint64_t DataLeft(const MemorySources& sources, const ResourceLimits& limits) {
    if (limits.Data == ResourceLimits::UNLIMITED) return UINT64_MAX;
    return RoomBeside(limits.Data, StatusBytes(sources, "VmData"));
}

uint64_t OpenDescriptors(const MemorySources& sources) {
    std::error_code error;
    std::filesystem::directory_iterator entries(std::filesystem::path(sources.ProcessFolder) / "fd", error);
    return error ? 0 : static_cast<uint64_t>(std::distance(entries, std::filesystem::directory_iterator()));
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

uint64_t MemoryRoom(const MemorySources& sources) {
    const ResourceLimits limits = sources.Limits.value_or(ReadResourceLimits());
    uint64_t room = CgroupsRoom(sources);
    if (const uint64_t machine = ReadMemoryStatus().TotalPhysical; machine > 0)
        room = std::min(room, machine);
    if (limits.AddressSpace != ResourceLimits::UNLIMITED)
        room = std::min(room, RoomBeside(limits.AddressSpace, StatusBytes(sources, "VmSize")));
    return std::min(room, DataLeft(sources, limits));
}

uint64_t MemoryRoom() { return MemoryRoom(memorySources.value_or(MemorySources{})); }

Headroom ReadHeadroom(const MemorySources& sources) {
    const ResourceLimits limits = sources.Limits.value_or(ReadResourceLimits());
    Headroom headroom;
    headroom.Data = DataLeft(sources, limits);
    headroom.Tasks = std::min(CgroupsTasksLeft(sources), UserTasksLeft(sources, limits.Tasks));
    if (limits.Descriptors != ResourceLimits::UNLIMITED)
        headroom.Descriptors = RoomBeside(limits.Descriptors, OpenDescriptors(sources));
    return headroom;
}

Headroom ReadHeadroom() { return ReadHeadroom(memorySources.value_or(MemorySources{})); }

void SetMemorySources(const MemorySources& sources) { memorySources = sources; }

// A reservation that is never touched takes address space and nothing else.
bool AddressSpaceLeft(uint64_t bytes) {
    void* probe = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED) return false;
    munmap(probe, bytes);
    return true;
}

void ResetSystem() {
    programFolder.reset();
    memorySources.reset();
    executableBaseName.reset();
    tempPath.reset();
}

}  // namespace platform
