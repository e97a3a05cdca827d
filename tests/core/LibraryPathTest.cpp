#include <gtest/gtest.h>

#include <filesystem>

#include "TestFolder.h"
#include "core/LibraryPath.h"

namespace {

class LibraryPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(folder.File("Beats"));
        library = folder.File("Beats") + "/";
    }
    void Add(const std::string& name) const { folder.Write("Beats/" + name, "x"); }

    TestFolder folder;
    std::string library;
};

TEST_F(LibraryPathTest, FindsTheFileWhateverItsCase) {
    Add("drum.wav");
    Add("Alarm.Wav");
    Add("BELL.BMP");
    EXPECT_EQ(ResolveLibraryPath(library, "drum", ".wav"), library + "drum.wav");
    EXPECT_EQ(ResolveLibraryPath(library, "alarm", ".wav"), library + "Alarm.Wav");
    EXPECT_EQ(ResolveLibraryPath(library, "bell", ".bmp"), library + "BELL.BMP");
    EXPECT_EQ(ResolveLibraryPath(library, "bell", ".wav"), "");
    EXPECT_EQ(ResolveLibraryPath(library, "missing", ".wav"), "");
}

TEST_F(LibraryPathTest, ExactSpellingWinsThenTheFirstInByteOrder) {
    Add("Drum.wav");
    Add("drum.wav");
    Add("DRUM.wav");
    EXPECT_EQ(ResolveLibraryPath(library, "drum", ".wav"), library + "drum.wav");
    EXPECT_EQ(ResolveLibraryPath(library, "dRUM", ".wav"), library + "DRUM.wav");
}

TEST_F(LibraryPathTest, FoldersAndMissingLibrariesAreNotItems) {
    std::filesystem::create_directory(library + "Snare.wav");
    EXPECT_EQ(ResolveLibraryPath(library, "snare", ".wav"), "");
    EXPECT_EQ(ResolveLibraryPath(folder.File("NoSuchFolder/"), "snare", ".wav"), "");
}

TEST_F(LibraryPathTest, NamesThatReachOutsideTheFolderAreMissing) {
    folder.Write("secret.wav", "x");
    std::filesystem::create_directory(library + "sub");
    Add("sub/inner.wav");
    Add("a.b.wav");
    Add("x?.wav");
    Add("tab\tname.wav");
    Add(" .wav");
    const std::string names[] = {"../secret", "..",       "sub/inner", "sub\\inner", "a.b",    "x?",
                                 "tab\tname", "c:secret", " ",         "",           "del\x7F"};
    for (const std::string& name : names) {
        EXPECT_FALSE(IsLibraryItemName(name)) << name;
        EXPECT_EQ(ResolveLibraryPath(library, name, ".wav"), "") << name;
    }
    EXPECT_TRUE(IsLibraryItemName("my beat 2"));
    EXPECT_TRUE(IsLibraryItemName("caf\xC3\xA9"));
}

}  // namespace
