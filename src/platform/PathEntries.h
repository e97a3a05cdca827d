#pragma once

#include <filesystem>
#include <vector>

namespace platform {

// Every folder entry the system passes through to reach the path, as it resolves the path: each name on
// the way, and the names in the target of every symbolic link met (the last one's too), each given as
// the real path of its folder followed by its own name. A relative path starts at the current folder.
// Ends with the first entry that is missing, or when links lead round in a circle.
std::vector<std::filesystem::path> PathEntries(const std::filesystem::path& path);

}  // namespace platform
