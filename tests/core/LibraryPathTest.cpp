/*
 * Checks how a beat's name and extension are turned into the path of a file in a library folder,
 * and which names are refused. The fixture's Resolve asks both ResolveLibraryPath and a fresh
 * LibraryListing and requires the same answer, so each lookup made through it tests the two
 * together. An empty result means that no item was found.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFolder.h"
#include "core/LibraryPath.h"

namespace {

class LibraryPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(folder.File("Beats"));
        // The closing slash is needed because the tests join folder and file name by plain
        // concatenation.
        library = folder.File("Beats") + "/";
    }
    void Add(const std::string& name) const { folder.Write("Beats/" + name, "x"); }
    // What a name resolves to in the folder, which a listing of the folder taken now resolves alike.
    std::string Resolve(const std::string& base, const std::string& name,
                        const std::string& extension) const {
        const std::string path = ResolveLibraryPath(base, name, extension);
        EXPECT_EQ(LibraryListing(base).Resolve(name, extension), path) << "listed: " << name << extension;
        return path;
    }

    TestFolder folder;
    std::string library;
};

TEST_F(LibraryPathTest, FindsTheFileWhateverItsCase) {
    Add("drum.wav");
    Add("Alarm.Wav");
    Add("BELL.BMP");
    EXPECT_EQ(Resolve(library, "drum", ".wav"), library + "drum.wav");
    EXPECT_EQ(Resolve(library, "alarm", ".wav"), library + "Alarm.Wav");
    EXPECT_EQ(Resolve(library, "bell", ".bmp"), library + "BELL.BMP");
    EXPECT_EQ(Resolve(library, "bell", ".wav"), "");
    EXPECT_EQ(Resolve(library, "missing", ".wav"), "");
}

TEST_F(LibraryPathTest, ExactSpellingWinsThenTheFirstInByteOrder) {
    // These names differ only in case, so the test needs a file system that keeps them apart.
    for (const char* name :
         {"Drum.wav", "drum.wav", "dRum.wav", "DRUM.wav", "drUm.wav", "DrUM.wav", "drum.WAV"})
        Add(name);
    EXPECT_EQ(Resolve(library, "drum", ".wav"), library + "drum.wav");
    // No file is spelled dRUM.wav, so byte order decides: capitals sort before small letters,
    // which puts DRUM.wav ahead of DrUM.wav and Drum.wav.
    EXPECT_EQ(Resolve(library, "dRUM", ".wav"), library + "DRUM.wav");
}

TEST_F(LibraryPathTest, FoldersAndMissingLibrariesAreNotItems) {
    // The name matches apart from case, so only its being a folder rules it out.
    std::filesystem::create_directory(library + "Snare.wav");
    EXPECT_EQ(Resolve(library, "snare", ".wav"), "");
    EXPECT_EQ(Resolve(folder.File("NoSuchFolder/"), "snare", ".wav"), "");
}

TEST_F(LibraryPathTest, NamesThatReachOutsideTheFolderOrHideAreMissing) {
    // Several refused names have a real file behind them, such as this one for ../secret, so an
    // empty result cannot be put down to a missing file.
    folder.Write("secret.wav", "x");
    std::filesystem::create_directory(library + "sub");
    Add("sub/inner.wav");
    Add("tab\tname.wav");
    Add(" .wav");
    Add(".hidden.wav");
    const std::string names[] = {"../secret", "..",       "sub/inner", "sub\\inner", ".hidden", "tab\tname",
                                 "c:secret",  "Z:secret", " ",         "",           "del\x7F"};
    for (const std::string& name : names) {
        EXPECT_FALSE(IsLibraryItemName(name)) << name;
        EXPECT_EQ(Resolve(library, name, ".wav"), "") << name;
    }
}

// A beat imported from "my.drum.wav" is named "my.drum": its files must be found like any other.
TEST_F(LibraryPathTest, OrdinaryNamesWithFullStopsAndMarksAreItems) {
    // Only the given extension is added: "bell." is looked up as "bell..wav".
    const std::string names[] = {"my.drum", "a.b", "my beat 2", "caf\xC3\xA9", "x?", "v1.0 final", "bell."};
    for (const std::string& name : names) {
        Add(name + ".wav");
        EXPECT_TRUE(IsLibraryItemName(name)) << name;
        EXPECT_EQ(Resolve(library, name, ".wav"), library + name + ".wav") << name;
    }
}

}  // namespace
