#pragma once

#include "core/SongModel.h"
#include "librarymodel/LibraryModel.h"

// The beat library: every wave file of BeatFolder with its picture. Only the pictures are loaded with
// the list; a beat's sound is loaded when it is first needed.
class BeatLibrary : public LibraryModel {
public:
    static constexpr const char* ORDER_FILE = "QvBeats.ini";
    // More recorded factory beats than this are not read back.
    static constexpr int32_t MAX_PROTECTED = 1000;

    std::string Folder() const override;
    const std::string& ItemName(int32_t index) const override { return BeatItems[index].Name; }
    const Picture& ItemPicture(int32_t index) const override { return BeatItems[index].Picture; }
    bool IsFactoryItem(int32_t index) const override { return IsProtected[index]; }
    void ExchangeItems(int32_t first, int32_t second) override;

    // Records the factory beats when not yet done, rebuilds the list and its marks and restores the
    // selection; trackBeatName is the beat of the current track.
    void LoadBeatFiles(const std::string& trackBeatName);
    // Records every wave file of the folder as a factory beat, once per installation.
    void ProtectInstalledBeats() const;
    void LoadProtectedBeats();
    // Loads the item's sound, cut to 3 seconds; Loaded is set also when that gave the empty sound.
    void LoadBeatWave(int32_t index);

    std::vector<BeatInfo> BeatItems;
    std::vector<bool> IsProtected;

private:
    std::string OrderFile() const override;
};
