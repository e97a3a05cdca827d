#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/RunTimeError.h"

namespace platform {

// Writes the bytes to a new file beside the target, flushes it and renames it over the target, so a crash
// or a full disk leaves either the old file or the complete new one. Returns false when nothing changed;
// error then says why.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::error_code* error = nullptr);

// Writes a large file piece by piece beside the target; Commit renames it over the target, so the target
// holds either its old content or the complete new file. A target that is a symbolic link is written
// through to the file it names, and a replaced file keeps its permissions. A writer that is not
// committed leaves the target alone and removes its own file; the files of writers that never finished
// (a killed program) are removed by the next writer in that folder. While a WriteBatch is open the
// flushes are left to it.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::filesystem::path& target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    // Takes over the unfinished file; the writer moved from has none left.
    AtomicFileWriter(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter& operator=(AtomicFileWriter&&) = delete;

    // Appends; a failure is kept and makes Commit fail.
    void Write(std::string_view bytes);
    // Overwrites bytes already written, at their offset from the start.
    void WriteAt(uint64_t offset, std::string_view bytes);
    // Flushes the file to disk, puts it in place and flushes the folder, so that the new file is still
    // there after a power cut; false when anything failed and nothing changed.
    bool Commit();
    // The first failure, if any.
    std::error_code Error() const { return error; }
    // The file that Commit replaces: the target, or the file it links to.
    const std::filesystem::path& Target() const { return target; }

private:
    friend class WriteBatch;

    // Renames the closed file over the target.
    bool PutInPlace(bool flushFolder);
    void Fail(int number);
    void Discard();

    std::filesystem::path target;
    std::filesystem::path temp;
    int fd = -1;
    std::error_code error;
};

// True for a failure that means the disk (or the user's share of it) is full.
bool IsDiskFull(const std::error_code& error);
// The run-time error a failed write is shown as: a full disk says so, and that the old file is kept.
RunTimeError WriteFailure(const std::error_code& error);

// Removes the unfinished files that writers of programs no longer running left in the folder.
void RemoveStaleTempFiles(const std::filesystem::path& folder);

// The whole file, or nothing when it cannot be read or is larger than maxBytes.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, uintmax_t maxBytes);

}  // namespace platform
