#include <gtest/gtest.h>

#include "TestFolder.h"
#include "platform/System.h"

TEST(System, ProgramFolderIsTheExecutablesFolderUnlessSet) {
    platform::ResetSystem();
    EXPECT_EQ(platform::ExecutableBaseName(), "platform_tests");
    EXPECT_FALSE(platform::ProgramFolder().empty());
    EXPECT_NE(platform::ProgramFolder().back(), '/');
    platform::SetProgramFolder("/opt/zubi");
    EXPECT_EQ(platform::ProgramFolder(), "/opt/zubi");
    platform::ResetSystem();
}

TEST(System, TempPathEndsWithSeparator) {
    platform::ResetSystem();
    const std::string temp = platform::TempPath();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '/');
}

TEST(System, FreeDiskBytesOfExistingAndMissingFolder) {
    TestFolder folder;
    EXPECT_GT(platform::FreeDiskBytes(folder.Path() + "/"), 0);
    EXPECT_EQ(platform::FreeDiskBytes(folder.File("missing/")), -1);
}

TEST(System, MemoryStatusReportsRealSizeAndLoad) {
    const platform::MemoryStatus status = platform::ReadMemoryStatus();
    EXPECT_GT(status.TotalPhysical, 16u * 1024 * 1024);
    EXPECT_LE(status.LoadPercent, 100u);
}
