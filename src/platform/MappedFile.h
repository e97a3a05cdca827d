#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A file's bytes mapped read-only into memory, for reading large files without copying them. An empty,
// missing or unreadable file gives no bytes.
class MappedFile {
public:
    // A file of up to readInUpTo bytes is read in at once; a larger one only page by page as its bytes
    // are looked at, so that a reader may refuse it unread.
    explicit MappedFile(const std::string& path, uint64_t readInUpTo = UINT64_MAX);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view Bytes() const { return {data, size}; }

private:
    const char* data = nullptr;
    size_t size = 0;
};

}  // namespace platform
