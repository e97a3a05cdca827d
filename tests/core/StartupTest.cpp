/*
 * Checks how start-up settles the program's folders, creates the library, clears away leftover
 * save files and reads one setting. The results live in globals such as AppPath and SongFolder, so
 * TearDown resets them after each test. InitPaths runs first, then InitLibraryFolders, then
 * CreateLibraryFolders, which works on the names the earlier two set. AppPath and TempFolder end
 * without a separator while the library folders keep theirs.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "TestFolder.h"
#include "core/Settings.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "platform/RunTimeError.h"
#include "platform/System.h"

namespace {

class StartupTest : public ::testing::Test {
protected:
    void TearDown() override { ResetStartup(); }
    TestFolder folder;
};

TEST_F(StartupTest, TempFolderLosesTrailingSeparator) {
    std::filesystem::create_directory(folder.File("tmp"));
    platform::SetTempPath(folder.File("tmp/"));
    InitPaths();
    EXPECT_EQ(AppPath, folder.Path());
    EXPECT_EQ(TempFolder, folder.File("tmp"));
}

TEST_F(StartupTest, UnusableTempFolderFallsBackToProgramFolder) {
    folder.Write("plainfile", "x");
    // A path through a plain file, a folder that does not exist and a name of blanks all give way
    // to the program folder.
    for (const std::string& temp : {folder.File("plainfile/"), folder.File("missing/"), std::string("   ")}) {
        platform::SetTempPath(temp);
        InitPaths();
        EXPECT_EQ(TempFolder, folder.Path()) << temp;
    }
}

TEST_F(StartupTest, LibraryFoldersEndWithSeparator) {
    InitPaths();
    InitLibraryFolders();
    EXPECT_EQ(BaseFolder, folder.File("Zubi/"));
    EXPECT_EQ(BeatFolder, folder.File("Zubi/Beats/"));
    EXPECT_EQ(StarFolder, folder.File("Zubi/Stars/"));
    EXPECT_EQ(SongFolder, folder.File("Zubi/Songs/"));
}

TEST_F(StartupTest, StartRemovesWhatSavesCutShortLeftBehind) {
    InitPaths();
    InitLibraryFolders();
    CreateLibraryFolders();
    // The leftover's name needs the id of a process that has ended. Waiting for the child matters,
    // since until then it would linger as a zombie under that id.
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string leftover = ".QvzTmp" + std::to_string(ended) + "-1";
    for (const std::string& f : {AppPath + "/", BeatFolder, StarFolder, SongFolder}) {
        folder.Write(std::filesystem::relative(f + leftover, folder.Path()).string(), "half a file");
    }
    folder.Write("Zubi/Songs/kept.QvSng", "song");
    CreateLibraryFolders();
    for (const std::string& f : {AppPath + "/", BeatFolder, StarFolder, SongFolder})
        EXPECT_FALSE(std::filesystem::exists(f + leftover)) << f;
    EXPECT_TRUE(std::filesystem::exists(SongFolder + "kept.QvSng"));
}

TEST_F(StartupTest, LibraryFoldersAreCreatedOnceAndFailureThrows) {
    InitPaths();
    InitLibraryFolders();
    CreateLibraryFolders();
    CreateLibraryFolders();
    for (const std::string& f : {BaseFolder, BeatFolder, StarFolder, SongFolder}) {
        EXPECT_TRUE(std::filesystem::is_directory(f)) << f;
    }
    std::filesystem::remove_all(folder.File("Zubi"));
    folder.Write("Zubi", "a file in the way");
    EXPECT_THROW(CreateLibraryFolders(), RunTimeError);
}

TEST_F(StartupTest, ProgramFolderMustTakeFiles) {
    InitPaths();
    EXPECT_TRUE(ProgramFolderWritable());
    // The check must leave no trial file behind.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    folder.Write("plain", "x");
    AppPath = folder.File("plain");
    EXPECT_FALSE(ProgramFolderWritable());
}

TEST_F(StartupTest, SaveBeatsOnlyForOneOrMissing) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"yes", false}, {"2", false}};
    // The missing case has to come first, because the next row writes the setting and it stays
    // written.
    for (const auto& c : cases) {
        if (c.value != nullptr) WriteSetting("", "SaveBeats", c.value);
        // Starting from the opposite value proves that the read sets the flag.
        SaveBeatsFlag = !c.on;
        ReadSaveBeatsFlag();
        EXPECT_EQ(SaveBeatsFlag, c.on) << (c.value ? c.value : "missing");
    }
    ResetSongModel();
}

}  // namespace
