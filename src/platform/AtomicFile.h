#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes the bytes to a new file beside the target and renames it over the target, so a crash or a
// full disk leaves either the old file or the complete new one. Returns false when nothing changed.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The whole file, or nothing when it cannot be read or is larger than maxBytes.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, uintmax_t maxBytes);

}  // namespace platform
