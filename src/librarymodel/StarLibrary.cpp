/*
 * Loads the stars in their saved order and tells whether the current track's star file has
 * changed. For the second task StarFileChangeNoteOrg stores a file date in StarFileDate, and
 * IsStarFileChanged later compares a fresh date with it, so the note has to come first.
 */
#include "librarymodel/StarLibrary.h"

#include <utility>

#include "core/FileDate.h"
#include "core/LibraryPath.h"
#include "core/Startup.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "sound/StarFile.h"

namespace {
const char* const NO_DATE = "*";
const std::string FACTORY_AUTHOR = "quorvel";

// The date of the star's file, or "*" when it has none.
std::string StarFileDateOf(const std::string& name) {
    const std::string path = ResolveLibraryPath(StarFolder, name, STAR_FILE);
    if (path.empty()) return NO_DATE;
    try {
        return FileDateText(path);
    } catch (const RunTimeError&) {
        // The file can vanish between the lookup and the reading of its date; that counts as no
        // date.
        return NO_DATE;
    }
}
}  // namespace

// An author shorter than seven characters gives a shorter piece, which simply doesn't match.
bool IsFactoryStar(const StarInfo& star) { return LCase(star.CreatedBy.substr(0, 7)) == FACTORY_AUTHOR; }

void StarLibrary::ExchangeItems(int32_t first, int32_t second) {
    // The factory mark is derived from the star's author, so it moves with the entry.
    std::swap(StarItems[first], StarItems[second]);
}

void StarLibrary::LoadStarFiles(const std::string& trackStarName) {
    const std::vector<std::string> names = OrderedItemNames(StarFolder, STAR_FILE);
    ItemCount = static_cast<int32_t>(names.size());
    RestoreSelection(names, trackStarName);
    StarItems.assign(names.size() + 1, StarInfo{});
    for (int32_t i = 1; i <= ItemCount; ++i) {
        // The name goes in first, as it is all that tells LoadStar which star to read.
        StarItems[i].Name = names[i - 1];
        // A star file that went away since the listing keeps what could be read of it (its picture).
        try {
            LoadStar(StarItems[i]);
        } catch (const RunTimeError&) {
        }
    }
}

void StarLibrary::StarFileChangeNoteOrg(const std::string& trackStarName) {
    StarFileDate = StarFileDateOf(trackStarName);
}

bool StarLibrary::IsStarFileChanged(const std::string& trackStarName) const {
    // An unknown date on either side counts as changed, even when both are missing.
    if (StarFileDate == NO_DATE) return true;
    const std::string date = StarFileDateOf(trackStarName);
    return date == NO_DATE || date != StarFileDate;
}

std::string StarLibrary::Folder() const { return StarFolder; }

std::string StarLibrary::OrderFile() const { return Folder() + ORDER_FILE; }
