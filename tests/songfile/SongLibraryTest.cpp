#include <gtest/gtest.h>

#include <filesystem>

#include "FileSizeLimit.h"
#include "LibraryFolders.h"
#include "TestFolder.h"
#include "core/Startup.h"
#include "platform/RunTimeError.h"
#include "songfile/SongLibrary.h"

namespace {

class SongLibrary : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(SongFolder); }

    void Put(const std::string& name, const std::string& bytes = "song") const {
        folder.Write("Zubi/Songs/" + name, bytes);
    }
    std::string Read(const std::string& name) const { return folder.Read("Zubi/Songs/" + name); }
    static bool OnDisk(const std::string& name) { return std::filesystem::exists(SongFolder + name); }

    TestFolder folder;
    LibraryFolders folders;
};

TEST_F(SongLibrary, ListsSongFilesByNameWithoutRegardToCase) {
    for (const char* name : {"b.QvSng", "A.qvsng", "c.txt", ".hidden.QvSng", "my.tune.QvSng"}) Put(name);
    std::filesystem::create_directories(SongFolder + "d.QvSng");
    EXPECT_EQ(ListSongNames(), (std::vector<std::string>{"A", "b", "my.tune"}));
}

TEST_F(SongLibrary, MissingFolderCannotBeListed) {
    std::filesystem::remove_all(SongFolder);
    EXPECT_THROW(ListSongNames(), RunTimeError);
}

TEST_F(SongLibrary, NewSongNameSkipsNamesTakenInAnyCase) {
    EXPECT_EQ(ProposeNewSongName(), "New Song");
    Put("new song.QvSng");
    EXPECT_EQ(ProposeNewSongName(), "New Song 1");
    Put("New Song 1.QvSng");
    EXPECT_EQ(ProposeNewSongName(), "New Song 2");
}

TEST_F(SongLibrary, CopyNameCountsOnPastListedNames) {
    EXPECT_EQ(CopyNameFor("abc", {"", "abc", "abc1", "ABC2"}), "abc3");
    EXPECT_EQ(CopyNameFor("abc", {"", "abc"}), "abc1");
}

TEST_F(SongLibrary, TypedNamesStayInsideTheSongFolder) {
    EXPECT_EQ(ValidSongName("../x?y"), "___x_y");
    EXPECT_EQ(SongFilePath("my song"), SongFolder + "my song.QvSng");
    for (const char* refused : {"", "   ", "../up", "a/b", ".hidden"}) {
        EXPECT_THROW(SongFilePath(refused), RunTimeError) << refused;
    }
}

TEST_F(SongLibrary, SavingOverASongInOtherCaseFindsItsFile) {
    Put("Other.QvSng");
    EXPECT_EQ(SongFileFor("OTHER"), SongFolder + "Other.QvSng");
    EXPECT_EQ(SongFileFor("Fresh"), SongFolder + "Fresh.QvSng");
    EXPECT_THROW(SongFileFor("../up"), RunTimeError);
}

TEST_F(SongLibrary, RenameAndCopyNeverReplaceASong) {
    Put("abc.QvSng", "abc");
    Put("Other.QvSng", "other");
    struct Case {
        const char* Target;
        const char* Why;
    };
    for (const Case& c : {Case{"Other", "same name"}, Case{"other", "other letter case"},
                          Case{"ABC", "the song's own name in other case"}}) {
        EXPECT_THROW(RenameSongFile("abc", c.Target), RunTimeError) << c.Why;
        EXPECT_THROW(CopySongFile("abc", c.Target), RunTimeError) << c.Why;
        EXPECT_EQ(Read("abc.QvSng"), "abc") << c.Why;
        EXPECT_EQ(Read("Other.QvSng"), "other") << c.Why;
    }
    EXPECT_FALSE(OnDisk("ABC.QvSng"));
}

TEST_F(SongLibrary, RenameMovesAndCopyDuplicates) {
    Put("abc.QvSng", "abc");
    CopySongFile("abc", "abc1");
    EXPECT_EQ(Read("abc1.QvSng"), "abc");
    RenameSongFile("abc", "x_y");
    EXPECT_FALSE(OnDisk("abc.QvSng"));
    EXPECT_EQ(Read("x_y.QvSng"), "abc");
    EXPECT_EQ(ListSongNames(), (std::vector<std::string>{"abc1", "x_y"}));
}

TEST_F(SongLibrary, CopyOnAFullDiskLeavesNoHalfSong) {
    Put("big.QvSng", std::string(5000, 'x'));
    {
        FileSizeLimit full(1000);
        EXPECT_THROW(CopySongFile("big", "big1"), RunTimeError);
    }
    EXPECT_EQ(ListSongNames(), (std::vector<std::string>{"big"}));
    EXPECT_FALSE(OnDisk("big1.QvSng.copying"));
}

}  // namespace
