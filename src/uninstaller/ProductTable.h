#pragma once

#include <string>
#include <vector>

// The maker's products this uninstaller can serve, identified by the executable that sits beside it.
struct ProductRow {
    int Index = 0;
    std::string Name;
    std::string Exe;  // empty for the fallback row
    std::string Page;
};

inline constexpr int FALLBACK_ROW = 0;
inline constexpr int COMPOSER_ROW = 6;

// The fallback row first, then the products.
const std::vector<ProductRow>& ProductTable();

// The one product of the table whose executable is in the folder; the table's first row (the fallback)
// when none is there, or more than one, since then it cannot tell whose data to remove.
const ProductRow& ProductInFolder(const std::string& folder, const std::vector<ProductRow>& table);
