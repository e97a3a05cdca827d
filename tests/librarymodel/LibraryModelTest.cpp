/*
 * Checks how the star and beat libraries turn a folder into a numbered list: which files form an
 * item, in what order, which item is selected and which ones are factory items. The tests write
 * small files, load the library and read back names, flags and indexes. Loading the same object
 * again after a change shows what is kept and what is worked out anew. The order of the stars is
 * held in QvStars.ini and the protected beats in QvBeats.ini, each beside the files it describes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LibraryFolders.h"
#include "ScriptedDialogs.h"
#include "TestFolder.h"
#include "WaveTestData.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "librarymodel/BeatLibrary.h"
#include "librarymodel/StarLibrary.h"
#include "sound/WaveFile.h"

namespace {

const std::string STAR_BODY = "[General]\r\nCreatedBy=Ann\r\n[StepCycle]\r\nNumberOfSteps=4\r\n";

class LibraryModelTest : public ::testing::Test {
protected:
    void AddStar(const std::string& name, const std::string& author = "Ann") const {
        folder.Write("Zubi/Stars/" + name + ".QvSta", "[General]\r\nCreatedBy=" + author + "\r\n");
        // Listing goes by the pair of file names, so the picture need not be readable.
        folder.Write("Zubi/Stars/" + name + ".bmp", "not a picture");
    }
    void AddBeat(const std::string& name) const {
        folder.Write("Zubi/Beats/" + name + ".wav", "");
        folder.Write("Zubi/Beats/" + name + ".bmp", "");
    }
    void WriteStarOrder(const std::string& sortOrder) const {
        folder.Write("Zubi/Stars/QvStars.ini", "[SortOrder]\r\n" + sortOrder);
    }
    static std::vector<std::string> Names(const LibraryModel& library) {
        std::vector<std::string> names;
        // Items count from 1 up to and including ItemCount.
        for (int32_t i = 1; i <= library.ItemCount; ++i) names.push_back(library.ItemName(i));
        return names;
    }
    std::vector<std::string> LoadedStarNames() {
        // Loads again into the same object with no track star to look for, so a test can call it
        // after each change to the folder.
        stars.LoadStarFiles("");
        return Names(stars);
    }

    TestFolder folder;
    LibraryFolders libraryFolders;
    ScriptedDialogs dialogs;
    StarLibrary stars;
    BeatLibrary beats;
};

// lonely and picture each lack their other half, and names that start with a dot are left out.
// Endings match in any case, and only the last one is split off, so two.parts keeps its dot. Bell
// and bell fall together into one item.
TEST_F(LibraryModelTest, OnlyCompletePairsAreListedOnceUnderTheirLowerCaseName) {
    folder.Write("Zubi/Stars/Drum.QvSta", STAR_BODY);
    folder.Write("Zubi/Stars/drum.BMP", "");
    folder.Write("Zubi/Stars/lonely.QvSta", STAR_BODY);
    folder.Write("Zubi/Stars/picture.bmp", "");
    folder.Write("Zubi/Stars/.hidden.QvSta", STAR_BODY);
    folder.Write("Zubi/Stars/.hidden.bmp", "");
    folder.Write("Zubi/Stars/two.parts.QvSta", STAR_BODY);
    folder.Write("Zubi/Stars/two.parts.bmp", "");
    folder.Write("Zubi/Stars/Bell.QvSta", STAR_BODY);
    folder.Write("Zubi/Stars/bell.QvSta", STAR_BODY);
    folder.Write("Zubi/Stars/bell.bmp", "");
    EXPECT_EQ(LoadedStarNames(), (std::vector<std::string>{"bell", "drum", "two.parts"}));
    // Item 2 is drum. Its author and number of steps are already read while listing.
    EXPECT_EQ(stars.StarItems[2].CreatedBy, "Ann");
    EXPECT_EQ(stars.StarItems[2].NumberOfSteps, 4);
}

TEST_F(LibraryModelTest, EmptyOrMissingFolderGivesNoItems) {
    EXPECT_TRUE(LoadedStarNames().empty());
    // 0 means that nothing is selected, which happens only with an empty list: otherwise a failed
    // search selects item 1.
    EXPECT_EQ(stars.SelIndex, 0);
    std::filesystem::remove_all(BeatFolder);
    beats.LoadBeatFiles("drum");
    EXPECT_EQ(beats.ItemCount, 0);
}

// Equal numbers fall back to the alphabet, as with DOG=3 and bee=3. Text that is no number still
// counts as listed and puts cat in front, while huge values go to the far ends instead of failing.
// Unlisted names rank before 2000000, so apple comes last there. Names without a star and entries
// of other sections have no effect.
TEST_F(LibraryModelTest, OrderFileSortsItemsAndUnlistedOnesFollowAlphabetically) {
    const struct {
        // In the last case 2.5 must stay below 3: rounded up it would tie with apple=3, and the
        // alphabet would then put apple before cat.
        std::string SortOrder;
        std::vector<std::string> Expected;
    } cases[] = {
        {"", {"apple", "bee", "cat", "dog"}},
        {"cat=1\r\napple=2\r\n", {"cat", "apple", "bee", "dog"}},
        {"DOG=3\r\nbee=3\r\n", {"bee", "dog", "apple", "cat"}},
        {"apple=2000000\r\ncat=garbage\r\n", {"cat", "bee", "dog", "apple"}},
        {"bee=99999999999999999999\r\ndog=-99999999999999999999\r\n", {"dog", "apple", "cat", "bee"}},
        {"ghost=1\r\ndog=1\r\ndog=5\r\n[Other]\r\napple=-1\r\n", {"dog", "apple", "bee", "cat"}},
        {"cat=2.5\r\nbee=3.5\r\napple=3\r\n", {"cat", "apple", "bee", "dog"}},
    };
    for (const char* name : {"Dog", "bee", "Cat", "apple"}) AddStar(name);
    for (const auto& c : cases) {
        WriteStarOrder(c.SortOrder);
        EXPECT_EQ(LoadedStarNames(), c.Expected) << c.SortOrder;
    }
}

TEST_F(LibraryModelTest, SavedOrderIsRestoredAndForgetsDeletedNames) {
    for (const char* name : {"a", "b", "c"}) AddStar(name);
    WriteStarOrder("gone=1\r\n");
    // Called only to fill the list that ExchangeItems works on.
    LoadedStarNames();
    stars.ExchangeItems(1, 3);
    stars.SaveSortOrder();
    // "none" is the default given for a missing key, so getting it back shows that saving dropped
    // the entry of a star that is not there.
    EXPECT_EQ(ReadIniValue("SortOrder", "gone", "none", StarFolder + "QvStars.ini"), "none");
    AddStar("new");
    EXPECT_EQ(LoadedStarNames(), (std::vector<std::string>{"c", "b", "a", "new"}));
}

// An index from 1 to the number of items is kept. -1 asks for SelectName, and if that is not found
// gives 1 without trying the track: "none" with track star "cat" ends at 1. With 0, or an index
// past the end such as 7 of 3, the track's star is looked up, and 1 is the fallback again. Case
// does not count in either search.
TEST_F(LibraryModelTest, SelectionKeepsAnIndexInRangeElseFindsTheWantedName) {
    const struct {
        int32_t SelIndex;
        std::string SelectName;
        std::string TrackName;
        int32_t Expected;
    } cases[] = {
        {2, "", "", 2},     {-1, "CAT", "apple", 3}, {0, "cat", "BEE", 2}, {7, "", "Cat", 3},
        {0, "", "none", 1}, {-1, "none", "cat", 1},  {0, "", "", 1},
    };
    for (const char* name : {"apple", "bee", "cat"}) AddStar(name);
    for (const auto& c : cases) {
        stars.SelIndex = c.SelIndex;
        stars.SelectName = c.SelectName;
        stars.LoadStarFiles(c.TrackName);
        EXPECT_EQ(stars.SelIndex, c.Expected) << c.SelIndex << " " << c.SelectName << " " << c.TrackName;
    }
}

// The author has to begin with "quorvel" in any case. No word end is needed, so "quorvelish"
// counts, but a leading blank or a missing letter rules a name out.
TEST_F(LibraryModelTest, FactoryStarsAreThoseByTheProductWord) {
    const struct {
        const char* Author;
        bool Factory;
    } cases[] = {{"Quorvel Zubi Team", true}, {"QUORVEL", true}, {"quorvelish", true}, {"Quorve", false},
                 {"AddedByMe", false},        {"", false},       {" Quorvel", false}};
    for (const auto& c : cases) {
        StarInfo star;
        star.CreatedBy = c.Author;
        EXPECT_EQ(IsFactoryStar(star), c.Factory) << c.Author;
    }
    AddStar("mine", "AddedByMe");
    AddStar("shipped", "Quorvel Zubi");
    LoadedStarNames();
    // mine sorts before shipped, so item 1 is the user's own star.
    EXPECT_FALSE(stars.IsFactoryItem(1));
    EXPECT_TRUE(stars.IsFactoryItem(2));
}

// With no QvBeats.ini yet, the first listing records every sound in the folder, even one without a
// picture. Later beats are not added to that record, so mine stays unprotected, while Unpaired is
// already protected when its picture arrives.
TEST_F(LibraryModelTest, BeatsPresentAtTheFirstListingStayProtected) {
    AddBeat("Drum");
    folder.Write("Zubi/Beats/Unpaired.wav", "");
    beats.LoadBeatFiles("");
    const std::string file = BeatFolder + "QvBeats.ini";
    EXPECT_EQ(ReadIniValue("General", "ProtectedNos", "", file), "2");
    EXPECT_EQ(ReadIniValue("Protected", "File1", "", file), "Drum");
    EXPECT_EQ(ReadIniValue("Protected", "File2", "", file), "Unpaired");
    AddBeat("mine");
    folder.Write("Zubi/Beats/unpaired.bmp", "");
    beats.LoadBeatFiles("");
    EXPECT_EQ(Names(beats), (std::vector<std::string>{"drum", "mine", "unpaired"}));
    // Entry 0 is unused; drum and unpaired are set.
    EXPECT_EQ(beats.IsProtected, (std::vector<bool>{false, true, false, true}));
    beats.ExchangeItems(1, 2);
    // The flag travels with its beat: drum moves to place 2 and takes its protection along.
    EXPECT_EQ(beats.IsProtected, (std::vector<bool>{false, false, true, true}));
}

// At most 1000 entries are read: with a count of 1500, File1000 still protects c but File1001 no
// longer protects a. A count of 1 reads only File1, whose "B" matches b. A negative or unreadable
// count protects nothing, and 1e300 is held to the same limit.
TEST_F(LibraryModelTest, RecordedFactoryListIsReadWithinItsLimits) {
    const struct {
        std::string Count;
        std::vector<bool> Expected;  // entry 0 unused, then a, b, c
    } cases[] = {
        {"1500", {false, false, true, true}},  {"1", {false, false, true, false}},
        {"-3", {false, false, false, false}},  {"lots", {false, false, false, false}},
        {"1e300", {false, false, true, true}},
    };
    for (const char* name : {"a", "b", "c"}) AddBeat(name);
    for (const auto& c : cases) {
        // File2 matches no beat in the folder and so sets no flag.
        folder.Write("Zubi/Beats/QvBeats.ini",
                     "[General]\r\nProtected=1\r\nProtectedNos=" + c.Count +
                         "\r\n[Protected]\r\nFile1=B\r\nFile1000=c\r\nFile1001=a\r\n"
                         "File2=../../etc/passwd\r\n");
        beats.LoadBeatFiles("");
        EXPECT_EQ(beats.IsProtected, c.Expected) << c.Count;
    }
}

TEST_F(LibraryModelTest, BeatSoundIsLoadedOnDemandAndCutToThreeSeconds) {
    const struct {
        int32_t Seconds;
        int32_t Length;
    } cases[] = {{1, 22050}, {3, 3 * 22050}, {5, 3 * 22050}};
    for (const auto& c : cases) {
        // The names len1, len3 and len5 sort in the order of the cases, so item i belongs to
        // cases[i - 1] below.
        const std::string name = "len" + std::to_string(c.Seconds);
        AddBeat(name);
        // Replaces the empty sound that AddBeat wrote with a real one.
        ASSERT_TRUE(
            SaveWaveFile(MakeWave(8, 22050, Samples(c.Seconds * 22050, 3)), BeatFolder + name + ".wav"));
    }
    beats.LoadBeatFiles("");
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_FALSE(beats.BeatItems[i].Loaded);
        beats.LoadBeatWave(i);
        EXPECT_TRUE(beats.BeatItems[i].Loaded);
        // Five seconds are 110250 samples, of which the first three seconds, 66150, may remain.
        EXPECT_EQ(beats.BeatItems[i].Wave->Length, cases[i - 1].Length) << beats.ItemName(i);
        EXPECT_EQ(beats.BeatItems[i].DateTime, "");
    }
}

TEST_F(LibraryModelTest, StarFileChangeIsSeenByItsDate) {
    AddStar("Drum");
    stars.StarFileChangeNoteOrg("");
    // "*" stands for no date noted, and then any star counts as changed.
    EXPECT_EQ(stars.StarFileDate, "*");
    EXPECT_TRUE(stars.IsStarFileChanged("drum"));

    stars.StarFileChangeNoteOrg("drum");
    EXPECT_NE(stars.StarFileDate, "*");
    EXPECT_FALSE(stars.IsStarFileChanged("DRUM"));
    // The noted date belongs to one star, so another name or an empty one counts as changed
    // whatever the dates are.
    EXPECT_TRUE(stars.IsStarFileChanged("other"));
    EXPECT_TRUE(stars.IsStarFileChanged(""));
    const auto file = StarFolder + "Drum.QvSta";
    // The file is made 30 hours older, not newer: any difference from the noted date has to count.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::hours(30));
    EXPECT_TRUE(stars.IsStarFileChanged("drum"));
}

}  // namespace
