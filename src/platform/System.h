#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Facts about the running program and the machine. Tests and the start-up code may set the program
// folder, the executable's name and the temporary folder.
namespace platform {

// Folder of the running executable, without a trailing separator. The executable's path is read at the
// first question and kept, so that it stays the same when the file is replaced while the program runs.
std::string ProgramFolder();
void SetProgramFolder(const std::string& folder);

// File name of the running executable without folder.
std::string ExecutableBaseName();
void SetExecutableBaseName(const std::string& name);

// The temporary folder with a trailing "/" ($TMPDIR, else /tmp).
std::string TempPath();
void SetTempPath(const std::string& folder);

// Bytes the caller may still write on the file system of the path, -1 when it cannot be read.
int64_t FreeDiskBytes(const std::string& path);

struct MemoryStatus {
    uint64_t TotalPhysical = 0;
    uint32_t LoadPercent = 0;
};
MemoryStatus ReadMemoryStatus();

// The process's own limits (RLIMIT_AS, RLIMIT_DATA, RLIMIT_NPROC, RLIMIT_NOFILE), UNLIMITED where none is
// set.
struct ResourceLimits {
    static constexpr uint64_t UNLIMITED = UINT64_MAX;
    uint64_t AddressSpace = UNLIMITED;
    uint64_t Data = UNLIMITED;
    uint64_t Tasks = UNLIMITED;
    uint64_t Descriptors = UNLIMITED;
};

// Where the limits on the process are read, so that a test can lay out a system of its own.
struct MemorySources {
    // Holds the process's "cgroup" and "status" files and its "fd" folder.
    std::string ProcessFolder = "/proc/self";
    // The cgroup file tree: version 2 at its root, the version 1 controllers in "memory/" and "pids/".
    std::string CgroupRoot = "/sys/fs/cgroup";
    // Nothing: the limits the system sets on this process.
    std::optional<ResourceLimits> Limits;
    // Holds a folder for each process of the system, named by its number, with its "status" file.
    std::string ProcessesFolder = "/proc";
};

// Bytes the process can still take: the least of the machine's memory and of the room left under the
// memory limits of its cgroup and of every cgroup above it (memory.max, or memory.limit_in_bytes) and under
// its address-space and data limits, each beside what already counts against it (the cgroup's usage, the
// process's address space or data).
uint64_t MemoryRoom(const MemorySources& sources);
// The same from the sources last set, or the system's own.
uint64_t MemoryRoom();
void SetMemorySources(const MemorySources& sources);
// What the process may still take beside what it holds now, UNLIMITED where nothing limits it: bytes under
// its data limit; threads under the pids limits of its cgroups and of every cgroup above them and under the
// user's task limit (which does not hold the superuser); files it may still open under its limit.
struct Headroom {
    uint64_t Data = ResourceLimits::UNLIMITED;
    uint64_t Tasks = ResourceLimits::UNLIMITED;
    uint64_t Descriptors = ResourceLimits::UNLIMITED;
};
Headroom ReadHeadroom(const MemorySources& sources);
// The same from the sources last set, or the system's own.
Headroom ReadHeadroom();

// Whether the process may still map this many bytes more: the address space it is allowed (a limit such as
// "ulimit -v") holds them beside everything it has mapped now. Maps nothing that stays.
bool AddressSpaceLeft(uint64_t bytes);

// Puts every setting above back to what the platform reports.
void ResetSystem();

}  // namespace platform
