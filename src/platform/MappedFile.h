#pragma once

#include <string>
#include <string_view>

namespace platform {

// A file's bytes mapped read-only into memory, for reading large files without copying them. An empty,
// missing or unreadable file gives no bytes.
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view Bytes() const { return {data, size}; }

private:
    const char* data = nullptr;
    size_t size = 0;
};

}  // namespace platform
