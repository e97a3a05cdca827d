#pragma once

#include <cstdint>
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

// Whether the process may still map this many bytes more: the address space it is allowed (a limit such as
// "ulimit -v") holds them beside everything it has mapped now. Maps nothing that stays.
bool AddressSpaceLeft(uint64_t bytes);

// Puts every setting above back to what the platform reports.
void ResetSystem();

}  // namespace platform
