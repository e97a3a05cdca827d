/*
 * Keeps the list of beats and the lasting record of which of them are factory beats. LoadBeatFiles
 * drives a reload: it makes the record if there is none, takes the ordered names, settles the
 * selection, loads the pictures and then sets the marks from the record. BeatItems and IsProtected
 * are parallel lists, so a change of size or order has to reach both. Sounds are left to
 * LoadBeatWave.
 */
#include "librarymodel/BeatLibrary.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/Helpers.h"
#include "core/LibraryPath.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/FolderListing.h"
#include "platform/TextRuntime.h"
#include "sound/StarFile.h"
#include "sound/WaveFile.h"

namespace {
const char* const GENERAL = "General";
const char* const PROTECTED = "Protected";
const char* const PROTECTED_COUNT = "ProtectedNos";

std::string ProtectedKey(size_t k) { return "File" + std::to_string(k); }
}  // namespace

void BeatLibrary::ExchangeItems(int32_t first, int32_t second) {
    std::swap(BeatItems[first], BeatItems[second]);
    // Elements of a vector<bool> are proxies, not bools; the declared type bool takes a copy that
    // the next assignment can't change.
    const bool firstProtected = IsProtected[first];
    IsProtected[first] = IsProtected[second];
    IsProtected[second] = firstProtected;
}

void BeatLibrary::LoadBeatFiles(const std::string& trackBeatName) {
    ProtectInstalledBeats();
    const std::vector<std::string> names = OrderedItemNames(BeatFolder, BEAT_SOUND);
    ItemCount = static_cast<int32_t>(names.size());
    RestoreSelection(names, trackBeatName);
    BeatItems.assign(names.size() + 1, BeatInfo{});
    for (int32_t i = 1; i <= ItemCount; ++i) {
        BeatItems[i].Name = names[i - 1];
        BeatItems[i].Picture = LoadItemPicture(ResolveLibraryPath(BeatFolder, names[i - 1], ITEM_PICTURE));
    }
    // LoadProtectedBeats writes the marks by index and compares names, so both lists must be
    // filled to their new size first.
    IsProtected.assign(names.size() + 1, false);
    LoadProtectedBeats();
}

void BeatLibrary::ProtectInstalledBeats() const {
    const std::string file = OrderFile();
    if (Val(ReadIniValue(GENERAL, PROTECTED, "0", file)) == 1) return;
    const std::vector<std::string> waves = platform::ListFolder(BeatFolder, std::string("*") + BEAT_SOUND);
    WriteIniValue(GENERAL, PROTECTED_COUNT, std::to_string(waves.size()), file);
    for (size_t k = 1; k <= waves.size(); ++k) {
        const std::string& wave = waves[k - 1];
        WriteIniValue(PROTECTED, ProtectedKey(k), wave.substr(0, wave.size() - 4), file);
    }
    // The flag goes in last: a run that stops before this line records again next time instead of
    // keeping half a list.
    WriteIniValue(GENERAL, PROTECTED, "1", file);
}

void BeatLibrary::LoadProtectedBeats() {
    const std::string file = OrderFile();
    const double count = RoundHalfEven(Val(ReadIniValue(GENERAL, PROTECTED_COUNT, "0", file)));
    // The count comes from a file anyone can edit: cap it before it drives the loop.
    const auto n = static_cast<size_t>(std::clamp(count, 0.0, double{MAX_PROTECTED}));
    std::set<std::string> factory;
    // The record keeps the spelling of the files while the list holds lower-case names, hence the
    // comparison in lower case.
    for (size_t k = 1; k <= n; ++k) factory.insert(LCase(ReadIniValue(PROTECTED, ProtectedKey(k), "", file)));
    for (int32_t i = 1; i <= ItemCount; ++i) IsProtected[i] = factory.contains(LCase(BeatItems[i].Name));
}

void BeatLibrary::LoadBeatWave(int32_t index) {
    if (!IsValidIndex(index)) return;
    BeatInfo& beat = BeatItems[index];
    // The leading :: picks the free function; without it the name would mean this member.
    beat.Wave = ::LoadBeatWave(ResolveLibraryPath(BeatFolder, beat.Name, BEAT_SOUND));
    beat.Loaded = true;
}

std::string BeatLibrary::Folder() const { return BeatFolder; }

std::string BeatLibrary::OrderFile() const { return Folder() + ORDER_FILE; }
