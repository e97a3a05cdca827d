#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

MappedFile::MappedFile(const std::string& path, uint64_t readInUpTo) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        // Readers walk the whole file: mapping it in one go costs far less than a fault per page.
        const int readIn = static_cast<uint64_t>(status.st_size) <= readInUpTo ? MAP_POPULATE : 0;
        void* mapped =
            ::mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE | readIn, fd, 0);
        if (mapped != MAP_FAILED) {
            data = static_cast<const char*>(mapped);
            size = static_cast<size_t>(status.st_size);
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile() {
    if (data != nullptr) ::munmap(const_cast<char*>(data), size);
}

}  // namespace platform
