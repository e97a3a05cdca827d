#pragma once

#include <filesystem>

// The calls that push written data from the system's caches to the disk. Tests install one that records
// them; every call goes through the one installed.
namespace platform {

class FileFlushes {
public:
    virtual ~FileFlushes() = default;
    // Each gives 0, or the errno of the failure.
    // The data of the open file.
    virtual int FlushFile(int fd);
    // The folder's list of names, so that a file renamed into it stays there after a power cut.
    virtual int FlushFolder(const std::filesystem::path& folder);
    // Everything written on the file system that holds the path, in one go.
    virtual int FlushFileSystem(const std::filesystem::path& path);
};

FileFlushes& Flushes();
// nullptr puts back the flushes that reach the disk.
void SetFlushes(FileFlushes* flushes);

}  // namespace platform
