#pragma once

#include "core/SongModel.h"
#include "librarymodel/LibraryModel.h"

// True for a star that came with the program: its author begins with the product word in any case.
bool IsFactoryStar(const StarInfo& star);

// The star library: every star file of StarFolder with its picture, each loaded whole.
class StarLibrary : public LibraryModel {
public:
    static constexpr const char* ORDER_FILE = "QvStars.ini";

    std::string Folder() const override;
    const std::string& ItemName(int32_t index) const override { return StarItems[index].Name; }
    const Picture& ItemPicture(int32_t index) const override { return StarItems[index].Picture; }
    bool IsFactoryItem(int32_t index) const override { return IsFactoryStar(StarItems[index]); }
    void ExchangeItems(int32_t first, int32_t second) override;

    // Rebuilds the list and restores the selection; trackStarName is the star of the current track.
    void LoadStarFiles(const std::string& trackStarName);
    // Notes the date of the track's star file, "*" when it has none.
    void StarFileChangeNoteOrg(const std::string& trackStarName);
    // Whether the track's (newly chosen) star file differs from the one noted.
    bool IsStarFileChanged(const std::string& trackStarName) const;

    std::vector<StarInfo> StarItems;
    std::string StarFileDate = "*";

private:
    std::string OrderFile() const override;
};
