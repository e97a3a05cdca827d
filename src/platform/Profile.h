#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// INI-style files with the lookup rules the program's files were written for: sections and keys match
// without regard to case, the first match wins, blanks around keys and values are trimmed and a value
// in matching quotes loses them. Texts are UTF-8 here and Windows-1252 on disk.
namespace platform {

// The bytes of the file for look-ups in memory, or nothing when it is missing, unreadable or far larger
// than any settings file (which then reads as all defaults). Read from the disk once while the file stays
// as it is, however many look-ups and writes of this program follow.
std::shared_ptr<const std::string> ReadProfileFile(const std::filesystem::path& file);

// The key's value, or the default when file, section or key is missing; either is cut to
// bufferSize - 1 characters, as a caller's fixed buffer would cut it.
std::string GetProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                             size_t bufferSize, const std::filesystem::path& file);

// The same lookup over the bytes of a file already in memory. One pass over the bytes that keeps none of
// the lines it passes.
std::string ProfileStringIn(std::string_view bytes, std::string_view section, std::string_view key,
                            std::string_view defaultValue, size_t bufferSize);
// The same, but nothing when the section or key is missing.
std::optional<std::string> ProfileValueIn(std::string_view bytes, std::string_view section,
                                          std::string_view key, size_t bufferSize);
// Sets key = value in the section, creating file and section when needed and keeping every other line
// as it was; with no key the whole section goes. The file is replaced whole, never half written; its
// bytes are changed where they lie in memory. A line break in the section, key or value is written as a
// blank, so no value can add lines of its own; reads look names up the same way.
bool WriteProfileString(std::string_view section, std::optional<std::string_view> key, std::string_view value,
                        const std::filesystem::path& file);

// Lines that look-ups and writes have looked at so far, for tests that count the work; lines of nothing
// but blanks are passed over unseen.
uint64_t ProfileLinesLookedAt();

// While alive, what WriteProfileString changes waits in memory, where look-ups find it, and each file
// changed is written once when the batch ends: a start that records several figures in a large settings
// file writes it once. One batch at a time.
class ProfileWriteBatch {
public:
    ProfileWriteBatch();
    ~ProfileWriteBatch();
    ProfileWriteBatch(const ProfileWriteBatch&) = delete;
    ProfileWriteBatch& operator=(const ProfileWriteBatch&) = delete;
};

}  // namespace platform
