/*
 * Flushes through system calls that report errno, behind one replaceable object that Flushes
 * returns.
 */
#include "platform/FileFlushes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// The errno of the call on the path opened read-only, or of the open itself.
int OnOpened(const std::filesystem::path& path, int flags, int (*call)(int)) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) return errno;
    // The errno is read before close, which could overwrite it.
    const int result = call(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

FileFlushes diskFlushes;
FileFlushes* current = &diskFlushes;

}  // namespace

int FileFlushes::FlushFile(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int FileFlushes::FlushFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which here means the current folder.
    return OnOpened(folder.empty() ? "." : folder, O_DIRECTORY, ::fsync);
}

int FileFlushes::FlushFileSystem(const std::filesystem::path& path) {
    return OnOpened(path.empty() ? "." : path, 0, ::syncfs);
}

FileFlushes& Flushes() { return *current; }

// The pointer is not owned: the object must live until another is installed.
void SetFlushes(FileFlushes* flushes) { current = flushes != nullptr ? flushes : &diskFlushes; }

}  // namespace platform
