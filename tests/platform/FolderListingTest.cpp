/*
 * Checks name matching by itself and then folder listing, which adds rules of its own: hidden
 * files and folders are left out even when their names fit the pattern.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFolder.h"
#include "platform/FolderListing.h"

namespace {

// A star may stand for nothing, so ".wav" fits "*.wav", while a question mark needs exactly one
// character, so "a.bmp" does not fit "a?.bmp".
TEST(FolderListing, PatternsMatchWithoutRegardToCase) {
    const struct {
        const char* Name;
        const char* Pattern;
        bool Matches;
    } cases[] = {
        {"drum.wav", "*.wav", true},
        {"Drum.WAV", "*.wav", true},
        {"drum.wave", "*.wav", false},
        {"drum.wav.bak", "*.wav", false},
        {"a.QvSta", "*.qvsta", true},
        {".wav", "*.wav", true},
        {"ab.bmp", "a?.bmp", true},
        {"a.bmp", "a?.bmp", false},
        {"aXbXc", "a*b*c", true},
        {"aXbXd", "a*b*c", false},
        {"", "*", true},
        {"x", "", false},
        {"abc", "***", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::MatchesPattern(c.Name, c.Pattern), c.Matches) << c.Name << " " << c.Pattern;
}

TEST(FolderListing, ListsMatchingPlainFilesSortedWithoutRegardToCase) {
    TestFolder folder;
    for (const char* name : {"beta.wav", "Alpha.WAV", "alpha.wav", "gamma.bmp", ".hidden.wav", "Delta.wav"})
        folder.Write(name, "x");
    // Its name fits the pattern, so only its being a folder keeps it out.
    std::filesystem::create_directory(folder.File("folder.wav"));
    // Sorting by bytes would put "Delta.wav" second, before "alpha.wav".
    const std::vector<std::string> expected = {"Alpha.WAV", "alpha.wav", "beta.wav", "Delta.wav"};
    EXPECT_EQ(platform::ListFolder(folder.Path() + "/", "*.wav"), expected);
}

TEST(FolderListing, MissingFolderListsNothing) {
    TestFolder folder;
    EXPECT_TRUE(platform::ListFolder(folder.File("none") + "/", "*").empty());
}

}  // namespace
