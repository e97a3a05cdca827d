/*
 * Works out the order of a library's items and which one is selected, for the beat and star lists
 * alike. A reload first calls OrderedItemNames, which pairs files with pictures and sorts them by
 * the positions in the order file, and then RestoreSelection with the resulting names.
 * SaveSortOrder writes those positions back from the list in memory.
 */
#include "librarymodel/LibraryModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/LibraryPath.h"
#include "core/Settings.h"
#include "platform/FolderListing.h"
#include "platform/TextRuntime.h"

namespace {
// Positions are saved as 1, 2, 3 and so on, so this one puts an item without an entry behind the
// saved ones.
const char* const UNLISTED_POSITION = "1000000";

// The name must end in an extension of the given length: "Kick.wav" with 4 gives "kick".
std::string LowerBaseName(const std::string& fileName, size_t extensionLength) {
    return LCase(fileName.substr(0, fileName.size() - extensionLength));
}

// Positions are kept as whole numbers; a value beyond 32 bits is pinned to the nearest end rather than
// refused, so a damaged order file still lists every item.
double PositionFrom(const std::string& text) {
    const double value = RoundHalfEven(Val(text));
    // A NaN would pass through the clamp and break the ordering that the sort relies on.
    if (std::isnan(value)) return 0;
    return std::clamp(value, double{std::numeric_limits<int32_t>::min()},
                      double{std::numeric_limits<int32_t>::max()});
}

struct OrderedName {
    std::string Name;
    double Position;
};
}  // namespace

void LibraryModel::SaveSortOrder() const {
    const std::string file = OrderFile();
    WriteIniValue(SORT_ORDER, "", "", file);
    for (int32_t i = 1; i <= ItemCount; ++i) WriteIniValue(SORT_ORDER, ItemName(i), std::to_string(i), file);
}

std::vector<std::string> LibraryModel::OrderedItemNames(const std::string& folder,
                                                        const std::string& extension) const {
    std::set<std::string> pictures;
    for (const std::string& file : platform::ListFolder(folder, std::string("*") + ITEM_PICTURE))
        pictures.insert(LowerBaseName(file, std::char_traits<char>::length(ITEM_PICTURE)));
    std::vector<OrderedName> items;
    std::set<std::string> listed;
    const std::string file = OrderFile();
    for (const std::string& itemFile : platform::ListFolder(folder, "*" + extension)) {
        const std::string name = LowerBaseName(itemFile, extension.size());
        // Names that differ only in case stand for one item; names no item path can be made of are left out.
        if (!IsLibraryItemName(name) || !pictures.contains(name) || !listed.insert(name).second) continue;
        items.push_back({name, PositionFrom(ReadIniValue(SORT_ORDER, name, UNLISTED_POSITION, file))});
    }
    // Unlisted items share one position, so the sort must be stable to keep them in listing order.
    // With b at 1, c at 2 and a unlisted, the result is b, c, a.
    std::stable_sort(items.begin(), items.end(),
                     [](const OrderedName& a, const OrderedName& b) { return a.Position < b.Position; });
    std::vector<std::string> names;
    for (OrderedName& item : items) names.push_back(std::move(item.Name));
    return names;
}

void LibraryModel::RestoreSelection(const std::vector<std::string>& names, const std::string& trackItemName) {
    const auto count = static_cast<int32_t>(names.size());
    // The number is kept, not the item: selection 3 stays 3 even if another name now stands there.
    if (SelIndex >= 1 && SelIndex <= count) return;
    const std::string wanted = SelIndex == -1 ? SelectName : trackItemName;
    SelIndex = 0;
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const std::string& name) { return EqualsNoCase(name, wanted); });
    if (found != names.end()) SelIndex = static_cast<int32_t>(found - names.begin()) + 1;
    // Nothing matched, so the first item is taken; an empty list leaves 0.
    if (SelIndex == 0 && count >= 1) SelIndex = 1;
}
