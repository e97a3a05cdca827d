#include "core/LibraryPath.h"

#include <algorithm>
#include <filesystem>

#include "core/Helpers.h"
#include "platform/TextRuntime.h"

namespace {
constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char DELETE_CHARACTER = 0x7F;

bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < FIRST_PRINTABLE || u == DELETE_CHARACTER;
}
}  // namespace

bool IsLibraryItemName(const std::string& name) {
    if (Trim(name).empty() || std::any_of(name.begin(), name.end(), IsControl)) return false;
    std::string valid = name;
    MakeValidFileName(valid);
    return valid == name;
}

std::string ResolveLibraryPath(const std::string& folder, const std::string& name,
                               const std::string& extension) {
    if (!IsLibraryItemName(name)) return "";
    const std::string wanted = name + extension;
    if (FileExists(folder + wanted)) return folder + wanted;
    std::error_code error;
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string candidate = entry.path().filename().string();
        // Of several spellings the first in byte order wins, so the choice does not depend on the listing.
        const bool better = found.empty() || candidate < found;
        if (better && EqualsNoCase(candidate, wanted) && FileExists(folder + candidate)) found = candidate;
    }
    return found.empty() ? "" : folder + found;
}
