#include "core/LibraryPath.h"

#include <algorithm>
#include <cctype>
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

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HasDrivePrefix(const std::string& name) {
    return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) != 0 && name[1] == ':';
}
}  // namespace

// Only what could leave the library folder, name something outside it or hide the file is refused;
// full stops and other marks are ordinary in beat names taken from file names.
bool IsLibraryItemName(const std::string& name) {
    if (Trim(name).empty() || name.front() == '.' || HasDrivePrefix(name)) return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return IsControl(c) || IsSeparator(c); });
}

std::string ResolveLibraryPath(const std::string& folder, const std::string& name,
                               const std::string& extension) {
    if (!IsLibraryItemName(name)) return "";
    if (FileExists(folder + name + extension)) return folder + name + extension;
    return LibraryListing(folder).Resolve(name, extension);
}

LibraryListing::LibraryListing(const std::string& folder) : folder(folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (!FileExists(folder + name)) continue;
        // Of several spellings the first in byte order wins, so the choice does not depend on the listing.
        std::string& first = byLowerName[LCase(name)];
        if (first.empty() || name < first) first = name;
        files.insert(std::move(name));
    }
}

std::string LibraryListing::Resolve(const std::string& name, const std::string& extension) const {
    if (!IsLibraryItemName(name)) return "";
    const std::string wanted = name + extension;
    if (files.contains(wanted)) return folder + wanted;
    const auto found = byLowerName.find(LCase(wanted));
    return found == byLowerName.end() ? "" : folder + found->second;
}
