#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes the bytes to a new file beside the target and renames it over the target, so a crash or a
// full disk leaves either the old file or the complete new one. Returns false when nothing changed.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Writes a large file piece by piece beside the target; Commit renames it over the target, so the target
// holds either its old content or the complete new file. A writer that is not committed leaves the
// target alone and removes its own file.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::filesystem::path& target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends; a failure is kept and makes Commit fail.
    void Write(std::string_view bytes);
    // Overwrites bytes already written, at their offset from the start.
    void WriteAt(uint64_t offset, std::string_view bytes);
    // Flushes the file to disk and puts it in place; false when anything failed and nothing changed.
    bool Commit();

private:
    void Discard();

    std::filesystem::path target;
    std::filesystem::path temp;
    int fd = -1;
    bool failed = false;
};

// The whole file, or nothing when it cannot be read or is larger than maxBytes.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, uintmax_t maxBytes);

}  // namespace platform
