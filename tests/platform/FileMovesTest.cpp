/*
 * Runs a table of renames, each in a fresh folder, and compares the error number caught, the names
 * left behind and where the content went. A target name counts as taken in any case, except when
 * it is the source file itself under new capitals.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFolder.h"
#include "platform/FileMoves.h"
#include "platform/RunTimeError.h"

namespace {

TEST(FileMoves, RenameFileNoReplaceNeverReplacesAFileOfTheSameNameInAnyCase) {
    const struct {
        const char* Name;
        std::vector<std::string> Present;
        std::string From, To;
        int Error;  // 0: renamed
        std::vector<std::string> After;
    } cases[] = {
        {"free name", {"a.wav"}, "a.wav", "b.wav", 0, {"b.wav"}},
        {"same name taken", {"a.wav", "b.wav"}, "a.wav", "b.wav", 58, {"a.wav", "b.wav"}},
        {"name taken in other case", {"a.wav", "B.WAV"}, "a.wav", "b.wav", 58, {"B.WAV", "a.wav"}},
        {"only the case changes", {"drum.wav"}, "drum.wav", "Drum.wav", 0, {"Drum.wav"}},
        {"no such file", {"a.wav"}, "c.wav", "d.wav", 53, {"a.wav"}},
    };
    for (const auto& c : cases) {
        TestFolder folder;
        // Each file holds its own name, so after a.wav becomes b.wav the content "a.wav" shows
        // which file it was.
        for (const std::string& name : c.Present) folder.Write(name, name);
        int error = 0;
        try {
            platform::RenameFileNoReplace(folder.File(c.From), folder.File(c.To));
        } catch (const RunTimeError& e) {
            error = e.Number;
        }
        EXPECT_EQ(error, c.Error) << c.Name;
        std::vector<std::string> after;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            after.push_back(entry.path().filename().string());
        // Directory order is unspecified. This sorts by bytes, capitals first, so the table lists
        // "B.WAV" before "a.wav".
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, c.After) << c.Name;
        // What the files hold goes with their names.
        if (error == 0) {
            EXPECT_EQ(folder.Read(c.To), c.From) << c.Name;
        }
        if (error == 58) {
            EXPECT_EQ(folder.Read(c.From), c.From) << c.Name;
        }
    }
}

}  // namespace
