#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Picture.h"

// The items of one library folder (pairs of an item file and a 32x32 picture) in the user's order, and
// the selection of the window that shows them. Items are numbered from 1; entry 0 of every list is unused.
class LibraryModel {
public:
    static constexpr const char* SORT_ORDER = "SortOrder";

    virtual ~LibraryModel() = default;

    // The library folder, ending in "/".
    virtual std::string Folder() const = 0;
    virtual const std::string& ItemName(int32_t index) const = 0;
    virtual const Picture& ItemPicture(int32_t index) const = 0;
    // Items that came with the installation; the windows refuse to change them.
    virtual bool IsFactoryItem(int32_t index) const = 0;
    // Swaps two whole entries, marks included.
    virtual void ExchangeItems(int32_t first, int32_t second) = 0;

    // Rewrites the order section of the library file from the names the list holds now.
    void SaveSortOrder() const;
    bool IsValidIndex(int32_t index) const { return index >= 1 && index <= ItemCount; }

    int32_t ItemCount = 0;
    // 0 none, 1..ItemCount an item, -1: the next load selects the item named SelectName.
    int32_t SelIndex = 0;
    std::string SelectName;

protected:
    LibraryModel() = default;
    LibraryModel(const LibraryModel&) = default;
    LibraryModel& operator=(const LibraryModel&) = default;

    virtual std::string OrderFile() const = 0;

    // Item names (lower case) of the files with the extension that have a picture beside them, in the
    // order the library file gives; items it does not name follow in listing order.
    std::vector<std::string> OrderedItemNames(const std::string& folder, const std::string& extension) const;
    // Keeps a selection that still points into the list, else selects the wanted item, else the first.
    void RestoreSelection(const std::vector<std::string>& names, const std::string& trackItemName);
};
