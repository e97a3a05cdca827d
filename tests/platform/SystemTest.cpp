#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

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

namespace {

uint64_t MappedBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) << 10;
    }
    return 0;
}

// Allowed 64 MB beyond what it has mapped: 48 MB fit, twice over, since the probe keeps nothing mapped;
// 96 MB do not. The exit status says whether all of that held.
[[noreturn]] void ProbeUnderALimit() {
    const rlim_t allowed = MappedBytes() + (uint64_t{64} << 20);
    const rlimit limit{allowed, allowed};
    const bool fits = setrlimit(RLIMIT_AS, &limit) == 0 && platform::AddressSpaceLeft(uint64_t{48} << 20) &&
                      platform::AddressSpaceLeft(uint64_t{48} << 20);
    std::_Exit(fits && !platform::AddressSpaceLeft(uint64_t{96} << 20) ? 0 : 1);
}

}  // namespace

TEST(System, AddressSpaceLeftFollowsTheLimitAndKeepsNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer maps more address space than a child could be limited to";
#endif
    EXPECT_EXIT(ProbeUnderALimit(), ::testing::ExitedWithCode(0), "");
}
