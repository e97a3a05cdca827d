/*
 * Holds the table of products and finds the one installed in a folder by looking for each row's
 * executable.
 */
#include "uninstaller/ProductTable.h"

#include <filesystem>

namespace {
// The maker's real addresses are not known to this build: reserved example addresses stand in.
const char* const CONTACT_PAGE = "https://www.example.com/contact";
const char* const COMPOSER_FEEDBACK_PAGE = "https://www.example.com/feedback/uninstall-zubi-composer";
}  // namespace

const std::vector<ProductRow>& ProductTable() {
    static const std::vector<ProductRow> table{
        {FALLBACK_ROW, "Quorvel Product", "", CONTACT_PAGE},
        {COMPOSER_ROW, "Quorvel Zubi Composer", "QuorvelZubiComposer", COMPOSER_FEEDBACK_PAGE},
    };
    return table;
}

const ProductRow& ProductInFolder(const std::string& folder, const std::vector<ProductRow>& table) {
    const ProductRow* found = nullptr;
    for (const ProductRow& row : table) {
        // The fallback row has no executable to look for; joined to the folder, its empty name
        // would only give the folder's own path.
        if (row.Exe.empty()) continue;
        std::error_code error;
        // With an error code passed, a file that cannot be examined counts as absent instead of
        // throwing.
        if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / row.Exe, error)) continue;
        if (found != nullptr) return table.front();
        found = &row;
    }
    // The table needs at least one row, since front() is undefined on an empty vector.
    return found != nullptr ? *found : table.front();
}
