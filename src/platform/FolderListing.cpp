/*
 * Lists a folder's plain files whose names fit a wildcard pattern. ListFolder filters each entry
 * through MatchesPattern, then sorts with ListedBefore; both compare through Lower.
 */
#include "platform/FolderListing.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace platform {
namespace {

// tolower is undefined for negative values, which a plain char may hold for bytes above 127.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string Lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

bool ListedBefore(const std::string& a, const std::string& b) {
    const std::string lowerA = Lowered(a);
    const std::string lowerB = Lowered(b);
    // The byte order breaks ties, so "A" and "a" keep a fixed order whatever order the folder
    // gives them in.
    return lowerA != lowerB ? lowerA < lowerB : a < b;
}

}  // namespace

// Iterative matching with one remembered star: linear in practice and never recursive, so a long
// pattern of stars cannot blow the stack.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
    size_t n = 0;
    size_t p = 0;
    size_t starAt = std::string_view::npos;
    size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            // The remembered star takes one more character and the rest is tried again: with "*ab"
            // on "aab", the try from 0 fails at the second a, and the one from 1 matches.
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> ListFolder(const std::string& folder, std::string_view pattern) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code typeError;
        // Links are followed here, so a link to a plain file is listed; an entry whose type cannot
        // be read is skipped alone.
        if (!it->is_regular_file(typeError) || typeError) continue;
        if (MatchesPattern(name, pattern)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), ListedBefore);
    return names;
}

}  // namespace platform
