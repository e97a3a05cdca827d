/*
 * Checks how songs are listed, named, copied, renamed and deleted as files in the song folder.
 * Tests put small files there, call the library functions and then look at the disk. Put and Read
 * reach the folder by its path inside the test folder, while OnDisk and Listed use SongFolder, so
 * both must mean the same place. Several tests keep names that differ only in letter case side by
 * side, which needs a file system that tells them apart.
 */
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
    // Made by hand, so a test can name a file exactly, or one that is already gone, without
    // listing the folder first.
    static ListedSong Listed(const std::string& name, const std::string& file) {
        return {name, SongFolder + file};
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const ListedSong& song : ListSongs()) names.push_back(song.Name);
        return names;
    }

    TestFolder folder;
    LibraryFolders folders;
};

TEST_F(SongLibrary, ListsSongFilesByNameWithoutRegardToCase) {
    // Of the six entries three are listed: another extension, a name starting with a dot and a
    // folder are left out. Only the last extension is cut off, so "my.tune" keeps its dot.
    for (const char* name : {"b.QvSng", "A.qvsng", "c.txt", ".hidden.QvSng", "my.tune.QvSng"}) Put(name);
    std::filesystem::create_directories(SongFolder + "d.QvSng");
    const std::vector<ListedSong> songs = ListSongs();
    ASSERT_EQ(songs.size(), 3u);
    const std::pair<std::string, std::string> expected[] = {
        {"A", "A.qvsng"}, {"b", "b.QvSng"}, {"my.tune", "my.tune.QvSng"}};
    for (size_t i = 0; i < songs.size(); ++i) {
        EXPECT_EQ(songs[i].Name, expected[i].first);
        EXPECT_EQ(songs[i].File, SongFolder + expected[i].second);
    }
}

TEST_F(SongLibrary, MissingFolderCannotBeListed) {
    // SetUp has made the folder, so it is removed again; a missing folder must raise an error and
    // not look like an empty library.
    std::filesystem::remove_all(SongFolder);
    EXPECT_THROW(ListSongs(), RunTimeError);
}

TEST_F(SongLibrary, NewSongNameSkipsNamesTakenInAnyCase) {
    EXPECT_EQ(ProposeNewSongName(), "New Song");
    // The file is in small letters and still takes the name, so the proposal moves on to number 1.
    Put("new song.QvSng");
    EXPECT_EQ(ProposeNewSongName(), "New Song 1");
    Put("New Song 1.QvSng");
    EXPECT_EQ(ProposeNewSongName(), "New Song 2");
}

TEST_F(SongLibrary, CopyNameCountsOnPastListedNames) {
    // "ABC2" blocks "abc2" although the case differs, so the first free number is 3. The names
    // come from the list alone, with no files on disk.
    EXPECT_EQ(CopyNameFor("abc", {"", "abc", "abc1", "ABC2"}), "abc3");
    EXPECT_EQ(CopyNameFor("abc", {"", "abc"}), "abc1");
}

TEST_F(SongLibrary, TypedNamesStayInsideTheSongFolder) {
    // Two dots, the slash and the question mark each become one underscore. SongFilePath does not
    // repair names in this way but refuses them.
    EXPECT_EQ(ValidSongName("../x?y"), "___x_y");
    EXPECT_EQ(SongFilePath("my song"), SongFolder + "my song.QvSng");
    for (const char* refused : {"", "   ", "../up", "a/b", ".hidden"}) {
        EXPECT_THROW(SongFilePath(refused), RunTimeError) << refused;
    }
}

TEST_F(SongLibrary, SavingOverASongInOtherCaseFindsItsFile) {
    Put("Other.QvSng");
    // The stored spelling wins over the typed one, so saving does not leave two songs that differ
    // only in case.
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
        // Both calls are tried for each target, and the contents are read again after each round,
        // so a refusal that had already touched a file would show. Even a change of case in the
        // song's own name counts as taken.
        EXPECT_THROW(RenameSongFile(Listed("abc", "abc.QvSng"), c.Target), RunTimeError) << c.Why;
        EXPECT_THROW(CopySongFile(Listed("abc", "abc.QvSng"), c.Target), RunTimeError) << c.Why;
        EXPECT_EQ(Read("abc.QvSng"), "abc") << c.Why;
        EXPECT_EQ(Read("Other.QvSng"), "other") << c.Why;
    }
    EXPECT_FALSE(OnDisk("ABC.QvSng"));
}

// The listed file is the one worked on, also when its extension is spelled in other letter case.
TEST_F(SongLibrary, RenameMovesCopyDuplicatesAndDeleteRemovesTheListedFile) {
    // Each file contains its own name, so the contents tell which of the two "abc" files was
    // worked on.
    for (const char* file : {"abc.QvSng", "abc.qvsng", "old.QVSNG"}) Put(file, file);
    CopySongFile(Listed("abc", "abc.qvsng"), "abc1");
    // The copy comes from the ".qvsng" file but gets the usual ".QvSng" extension, as the renamed
    // file does below.
    EXPECT_EQ(Read("abc1.QvSng"), "abc.qvsng");
    RenameSongFile(Listed("abc", "abc.qvsng"), "x_y");
    EXPECT_FALSE(OnDisk("abc.qvsng"));
    EXPECT_EQ(Read("x_y.QvSng"), "abc.qvsng");
    DeleteSongFile(Listed("old", "old.QVSNG"));
    EXPECT_FALSE(OnDisk("old.QVSNG"));
    EXPECT_EQ(Read("abc.QvSng"), "abc.QvSng");
    EXPECT_EQ(Names(), (std::vector<std::string>{"abc", "abc1", "x_y"}));
    // A file already gone counts as deleted.
    EXPECT_NO_THROW(DeleteSongFile(Listed("old", "old.QVSNG")));
}

TEST_F(SongLibrary, CopyOnAFullDiskLeavesNoHalfSong) {
    Put("big.QvSng", std::string(5000, 'x'));
    {
        // The song has 5000 bytes and the limit is 1000, so the copy breaks off partway.
        FileSizeLimit full(1000);
        EXPECT_THROW(CopySongFile(Listed("big", "big.QvSng"), "big1"), RunTimeError);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"big"}));
    // The list would not show this leftover because of its extension, so it is looked for on disk.
    EXPECT_FALSE(OnDisk("big1.QvSng.copying"));
}

}  // namespace
