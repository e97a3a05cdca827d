/*
 * Checks what the start-up diagnostics leave in the settings and what free disk space reads as
 * once the temporary folder is gone, resetting the start-up state after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestFolder.h"
#include "app/InstallInfo.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/System.h"
#include "platform/TextRuntime.h"

namespace {

class InstallInfoTest : public ::testing::Test {
protected:
    void TearDown() override { ResetStartup(); }
    TestFolder folder;
};

TEST_F(InstallInfoTest, DiagnosticsAreRecordedWithFullSizes) {
    InitPaths();
    RecordInstallInfo();
    RecordMemoryInfo();
    EXPECT_EQ(ReadSetting("", "InstalledPath", ""), folder.Path());
    EXPECT_GT(Val(ReadSetting("", "FreeHardDisk", "0")), 0);
    const std::string total = ReadSetting("", "PhyMemorySz", "");
    // The two defaults differ, so a pair of missing keys cannot pass as equal.
    EXPECT_EQ(total, ReadSetting("", "TotalPhyMemory", "x"));
    EXPECT_EQ(total, std::to_string(platform::ReadMemoryStatus().TotalPhysical));
    // Squeezed into a signed 32-bit number, 3 GiB would read -1073741824.
    EXPECT_NE(total.front(), '-');
    const double load = Val(ReadSetting("", "PhyMemoryLoad", "-1"));
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
}

TEST_F(InstallInfoTest, FreeDiskOfVanishedTempFolderIsZero) {
    TempFolder = folder.File("gone");
    EXPECT_EQ(FreeDiskBytes(), 0);
}

}  // namespace
