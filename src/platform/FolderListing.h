#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when the name matches the pattern, "*" standing for any run of characters and "?" for one,
// without regard to case.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Names of the plain files in the folder that match the pattern, sorted without regard to case (names
// that differ only in case in byte order). Hidden files and folders are left out; a missing or
// unreadable folder lists nothing.
std::vector<std::string> ListFolder(const std::string& folder, std::string_view pattern);

}  // namespace platform
