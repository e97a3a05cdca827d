#include "core/Startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestFolder.h"
#include "core/Settings.h"
#include "core/TextRuntime.h"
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

TEST_F(StartupTest, DiagnosticsAreRecordedWithFullSizes) {
    InitPaths();
    RecordInstallInfo();
    RecordMemoryInfo();
    EXPECT_EQ(ReadSetting("", "InstalledPath", ""), folder.Path());
    EXPECT_GT(Val(ReadSetting("", "FreeHardDisk", "0")), 0);
    const std::string total = ReadSetting("", "PhyMemorySz", "");
    EXPECT_EQ(total, ReadSetting("", "TotalPhyMemory", "x"));
    EXPECT_EQ(total, std::to_string(platform::ReadMemoryStatus().TotalPhysical));
    EXPECT_NE(total.front(), '-');
    const double load = Val(ReadSetting("", "PhyMemoryLoad", "-1"));
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
}

TEST_F(StartupTest, FreeDiskOfVanishedTempFolderIsZero) {
    TempFolder = folder.File("gone");
    EXPECT_EQ(FreeDiskBytes(), 0);
}

}  // namespace
