/*
 * Checks the platform queries for folders, disk, memory and the limits a process runs under. The
 * memory and headroom tests are tables. Each row describes cgroup membership, cgroup files and
 * resource limits, a helper lays them out through FakeMemoryLimits in a fresh TestFolder, and the
 * query reads them through the Sources of that fake. The program folder is state of the whole
 * process, so the tests that depend on it call ResetSystem first. The address-space probe lowers a
 * real limit and therefore runs in a child process that reports by its exit status.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "FakeMemoryLimits.h"
#include "TestFolder.h"
#include "platform/System.h"

// The folder set here outlives the calls that read it, so the test resets both before it looks at
// the default and after it has set its own; otherwise a later test would see "/opt/zubi".
TEST(System, ProgramFolderIsTheExecutablesFolderUnlessSet) {
    platform::ResetSystem();
    EXPECT_EQ(platform::ExecutableBaseName(), "platform_tests");
    EXPECT_FALSE(platform::ProgramFolder().empty());
    // Unlike TempPath, the program folder comes without a closing slash, so callers add one before
    // a file name.
    EXPECT_NE(platform::ProgramFolder().back(), '/');
    platform::SetProgramFolder("/opt/zubi");
    EXPECT_EQ(platform::ProgramFolder(), "/opt/zubi");
    platform::ResetSystem();
}

TEST(System, TempPathEndsWithSeparator) {
    platform::ResetSystem();
    const std::string temp = platform::TempPath();
    // Stops the test on an empty path, since back() on an empty string is undefined.
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '/');
}

TEST(System, FreeDiskBytesOfExistingAndMissingFolder) {
    TestFolder folder;
    EXPECT_GT(platform::FreeDiskBytes(folder.Path() + "/"), 0);
    // A missing folder gives -1 rather than 0, so a failed query can be told from a full disk.
    EXPECT_EQ(platform::FreeDiskBytes(folder.File("missing/")), -1);
}

TEST(System, MemoryStatusReportsRealSizeAndLoad) {
    const platform::MemoryStatus status = platform::ReadMemoryStatus();
    // The floor is 16777216 bytes. A size given in KiB by mistake would be 8388608 on a machine
    // with 8 GiB and fail here.
    EXPECT_GT(status.TotalPhysical, 16u * 1024 * 1024);
    EXPECT_LE(status.LoadPercent, 100u);
}

namespace {

constexpr uint64_t MIB = uint64_t{1} << 20;
constexpr uint64_t UNLIMITED = platform::ResourceLimits::UNLIMITED;

// Cgroups is the text of a process's cgroup file, with lines of the form
// "hierarchy:controllers:path". The keys of CgroupFiles are paths below the cgroup root, which for
// v1 begin with the controller's folder. Limits is filled by position: address space, data, tasks,
// descriptors.
struct FakeSystem {
    std::string Cgroups;
    std::map<std::string, std::string> CgroupFiles;
    platform::ResourceLimits Limits;
};

// Leaves the resource limits at their defaults, which have to mean unlimited: the row without any
// cgroup limit expects UNLIMITED.
FakeSystem InCgroups(std::string cgroups, std::map<std::string, std::string> files) {
    return {std::move(cgroups), std::move(files), {}};
}

// Against 400 MiB of address space and 100 MiB of data in use.
FakeSystem WithLimits(uint64_t addressSpace, uint64_t data) { return {"0::/\n", {}, {addressSpace, data}}; }

struct RoomCase {
    const char* What;
    FakeSystem System;
    uint64_t Room;  // before the machine's own memory caps it
};

// The fake is a named local so that its sources stay in place while MemoryRoom reads them.
uint64_t RoomIn(const TestFolder& folder, const FakeSystem& system) {
    const FakeMemoryLimits fake(folder, system.Cgroups, system.CgroupFiles, system.Limits);
    return platform::MemoryRoom(fake.Sources());
}

}  // namespace

// Room at one cgroup level is its maximum less its usage, where inactive file pages do not count
// as used: 1024 - (900 - 600) = 724 MiB. For v1 the total_inactive_file line counts and not
// inactive_file: 1024 - (500 - 300) = 824 MiB. Parents up to the root are looked at too, and the
// least room wins. Usage over the limit gives 0 instead of wrapping around. In the last row the
// cgroup leaves 500 MiB, the address space 1648 and the data 1948, so 500 is expected.
TEST(System, MemoryRoomIsTheLeastLeftUnderEveryLimit) {
    const RoomCase cases[] = {
        {"no cgroup, no limits", InCgroups("0::/\n", {}), UNLIMITED},
        {"v2 memory.max beside its usage",
         InCgroups("0::/user/app\n",
                   {{"user/app/memory.max", MibText(1024)}, {"user/app/memory.current", MibText(300)}}),
         724 * MIB},
        {"v2 memory.high below memory.max, where reclaim starts and nothing is refused",
         InCgroups("0::/app\n", {{"app/memory.max", MibText(1024)},
                                 {"app/memory.high", MibText(800)},
                                 {"app/memory.current", MibText(300)}}),
         724 * MIB},
        {"v2 usage over memory.high and no memory.max",
         InCgroups("0::/app\n", {{"app/memory.max", "max\n"},
                                 {"app/memory.high", MibText(200)},
                                 {"app/memory.current", MibText(300)}}),
         UNLIMITED},
        {"v2 no limit of its own under a limited parent",
         InCgroups("0::/user/app\n", {{"user/app/memory.max", "max\n"},
                                      {"user/app/memory.current", MibText(10)},
                                      {"user/memory.max", MibText(600)},
                                      {"user/memory.current", MibText(500)}}),
         100 * MIB},
        {"v2 usage that is mostly page cache the system can drop",
         InCgroups("0::/app\n", {{"app/memory.max", MibText(1024)},
                                 {"app/memory.current", MibText(900)},
                                 {"app/memory.stat", "anon 104857600\nfile 734003200\ninactive_file " +
                                                         std::to_string(600 * MIB) + "\nactive_file 1\n"}}),
         724 * MIB},
        {"v2 usage over its limit",
         InCgroups("0::/app\n", {{"app/memory.max", MibText(100)}, {"app/memory.current", MibText(150)}}), 0},
        {"v1 memory controller",
         InCgroups("4:memory:/box\n1:cpu:/\n0::/\n", {{"memory/box/memory.limit_in_bytes", MibText(1024)},
                                                      {"memory/box/memory.usage_in_bytes", MibText(200)}}),
         824 * MIB},
        {"v1 usage that is partly page cache",
         InCgroups("4:memory:/box\n",
                   {{"memory/box/memory.limit_in_bytes", MibText(1024)},
                    {"memory/box/memory.usage_in_bytes", MibText(500)},
                    {"memory/box/memory.stat",
                     "cache 1\ninactive_file 99\ntotal_inactive_file " + std::to_string(300 * MIB) + "\n"}}),
         824 * MIB},
        {"v1 memory among other controllers, limited at the top",
         InCgroups("3:cpu,memory:/box/inner\n",
                   {{"memory/box/inner/memory.limit_in_bytes", "9223372036854771712\n"},
                    {"memory/memory.limit_in_bytes", MibText(900)},
                    {"memory/memory.usage_in_bytes", MibText(100)}}),
         800 * MIB},
        {"v1 controller that is not memory",
         InCgroups("4:memoryless:/box\n", {{"memoryless/box/memory.limit_in_bytes", MibText(1)}}), UNLIMITED},
        {"address-space limit beside the address space in use", WithLimits(2048 * MIB, UNLIMITED),
         1648 * MIB},
        {"data limit beside the data in use", WithLimits(UNLIMITED, 612 * MIB), 512 * MIB},
        {"the cgroup is the least",
         {"0::/app\n",
          {{"app/memory.max", MibText(700)}, {"app/memory.current", MibText(200)}},
          {2048 * MIB, 2048 * MIB}},
         500 * MIB},
    };
    // MemoryRoom is capped by physical memory, so a row expecting UNLIMITED really expects this
    // value.
    const uint64_t machine = platform::ReadMemoryStatus().TotalPhysical;
    // The largest finite room in the table is 1648 MiB. On a smaller machine the cap would replace
    // the expected values and the rows would no longer tell the limits apart.
    ASSERT_GT(machine, 2048 * MIB);
    for (const RoomCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A new folder for each row keeps files of earlier rows out. The memory.stat of the page
        // cache row, for one, would otherwise lie beside the next row's files for the same cgroup
        // and could lower its usage.
        TestFolder folder;
        EXPECT_EQ(RoomIn(folder, c.System), std::min(c.Room, machine));
    }
}

TEST(System, MemoryRoomReadsTheSourcesSetLast) {
    TestFolder folder;
    {
        // Constructing the fake also makes its sources the ones that MemoryRoom reads when called
        // without arguments, and the end of the scope puts the former ones back. The room is 1024
        // - 24 = 1000 MiB.
        const FakeMemoryLimits fake(folder, "0::/app\n",
                                    {{"app/memory.max", MibText(1024)}, {"app/memory.current", MibText(24)}});
        EXPECT_EQ(platform::MemoryRoom(), 1000 * MIB);
    }
    EXPECT_NE(platform::MemoryRoom(), 1000 * MIB) << "the system's own sources are back";
}

namespace {

// Rows give only what they need: by default no other process exists, no file is open and the
// process is not the superuser's.
struct HeadroomCase {
    const char* What;
    FakeSystem System;
    std::map<std::string, std::string> Processes;  // status file of each process of the system
    int OpenFiles = 0;
    bool Superuser = false;
};

// Adds to the fake what ReadHeadroom counts besides the cgroups: the process's own status, one
// entry in "fd" for each open file, and a status file for each process listed. All of it has to be
// written before the read at the end.
platform::Headroom HeadroomIn(const TestFolder& folder, const HeadroomCase& c) {
    const FakeMemoryLimits fake(folder, c.System.Cgroups, c.System.CgroupFiles, c.System.Limits);
    const std::filesystem::path self = fake.Sources().ProcessFolder;
    // Replaces the whole status file with one of user 0. Without it the process counts as user
    // 1000, which the rows with processes rely on.
    if (c.Superuser) std::ofstream(self / "status") << "Name:\tzubi\nUid:\t0\t0\t0\t0\n";
    std::filesystem::create_directories(self / "fd");
    for (int file = 0; file < c.OpenFiles; ++file) std::ofstream(self / "fd" / std::to_string(file));
    for (const auto& [process, status] : c.Processes) {
        const std::filesystem::path folderOfProcess =
            std::filesystem::path(fake.Sources().ProcessesFolder) / process;
        // An ofstream creates files but no folders, so the process's folder has to exist first.
        std::filesystem::create_directories(folderOfProcess);
        std::ofstream(folderOfProcess / "status") << status;
    }
    return platform::ReadHeadroom(fake.Sources());
}

// Leaves address space and data unlimited, so only the task and descriptor limits can shape the
// result.
FakeSystem WithTaskLimits(uint64_t tasks, uint64_t descriptors) {
    return {"0::/\n", {}, {UNLIMITED, UNLIMITED, tasks, descriptors}};
}

}  // namespace

// The user's tasks are the threads of processes whose real user, the first Uid number, is the
// same: 10 + 5 leave 35 of 50. Process 41 counts although its other ids are 0, while init's 100
// threads do not. "sys" is skipped because its name is no process number; its 1000 threads would
// leave nothing. With a cgroup as well, the smaller room wins: 12 - 2 = 10 against 35. Holding
// more than allowed gives 0.
TEST(System, HeadroomIsWhatTheLimitsLeaveBesideWhatTheProcessHolds) {
    // Processes of user 1000 with 10 and 5 threads, one of the superuser with 100, and a folder that is no
    // process.
    const std::map<std::string, std::string> processes = {
        {"1", "Name:\tinit\nUid:\t0\t0\t0\t0\nThreads:\t100\n"},
        {"40", "Name:\tzubi\nUid:\t1000\t1000\t1000\t1000\nThreads:\t10\n"},
        {"41", "Name:\tsh\nUid:\t1000\t0\t0\t0\nThreads:\t5\n"},
        {"sys", "Uid:\t1000\nThreads:\t1000\n"}};
    struct Case {
        HeadroomCase Given;
        platform::Headroom Expected;
    };
    const Case cases[] = {
        {{"no limits", InCgroups("0::/\n", {}), {}}, {UNLIMITED, UNLIMITED, UNLIMITED}},
        {{"data limit beside the data in use", WithLimits(UNLIMITED, 612 * MIB), {}},
         {512 * MIB, UNLIMITED, UNLIMITED}},
        {{"v1 pids controller",
          InCgroups("5:pids:/box\n4:memory:/\n",
                    {{"pids/box/pids.max", "20\n"}, {"pids/box/pids.current", "4\n"}}),
          {}},
         {UNLIMITED, 16, UNLIMITED}},
        {{"v2 no pids limit of its own under a limited parent",
          InCgroups("0::/user/app\n", {{"user/app/pids.max", "max\n"},
                                       {"user/app/pids.current", "3\n"},
                                       {"user/pids.max", "30\n"},
                                       {"user/pids.current", "25\n"}}),
          {}},
         {UNLIMITED, 5, UNLIMITED}},
        {{"v2 more tasks than allowed",
          InCgroups("0::/app\n", {{"app/pids.max", "8\n"}, {"app/pids.current", "9\n"}}),
          {}},
         {UNLIMITED, 0, UNLIMITED}},
        {{"v1 controller that is not pids",
          InCgroups("5:pidsx:/box\n", {{"pidsx/box/pids.max", "1\n"}, {"pidsx/box/pids.current", "1\n"}}),
          {}},
         {UNLIMITED, UNLIMITED, UNLIMITED}},
        {{"the user's task limit beside the threads of the user's processes", WithTaskLimits(50, UNLIMITED),
          processes},
         {UNLIMITED, 35, UNLIMITED}},
        {{"the user's task limit under a tighter cgroup",
          {"0::/app\n",
           {{"app/pids.max", "12\n"}, {"app/pids.current", "2\n"}},
           {UNLIMITED, UNLIMITED, 50, UNLIMITED}},
          processes},
         {UNLIMITED, 10, UNLIMITED}},
        {{"the superuser is not held to the task limit", WithTaskLimits(50, UNLIMITED), processes, 0, true},
         {UNLIMITED, UNLIMITED, UNLIMITED}},
        {{"open files beside the limit", WithTaskLimits(UNLIMITED, 10), {}, 4}, {UNLIMITED, UNLIMITED, 6}},
        {{"more files open than allowed", WithTaskLimits(UNLIMITED, 3), {}, 5}, {UNLIMITED, UNLIMITED, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Given.What);
        TestFolder folder;
        const platform::Headroom headroom = HeadroomIn(folder, c.Given);
        // Compared one by one, so a failure names the limit that is off.
        EXPECT_EQ(headroom.Data, c.Expected.Data);
        EXPECT_EQ(headroom.Tasks, c.Expected.Tasks);
        EXPECT_EQ(headroom.Descriptors, c.Expected.Descriptors);
    }
}

namespace {

// The line reads like "VmSize:   2048 kB". The name takes 7 characters, stoull skips the blanks
// and stops at the unit, and the shift turns KiB into bytes: 2048 becomes 2097152. Without such a
// line the result is 0.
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
    // Sets the hard limit along with the soft one, so an unprivileged process cannot raise it
    // again.
    const rlimit limit{allowed, allowed};
    // If the first probe left its 48 MB mapped, the second would need 96 MB in all and fail
    // against the 64 MB allowed.
    const bool fits = setrlimit(RLIMIT_AS, &limit) == 0 && platform::AddressSpaceLeft(uint64_t{48} << 20) &&
                      platform::AddressSpaceLeft(uint64_t{48} << 20);
    // Ends at once, without running exit handlers or static destructors under the lowered limit.
    std::_Exit(fits && !platform::AddressSpaceLeft(uint64_t{96} << 20) ? 0 : 1);
}

}  // namespace

// EXPECT_EXIT runs the probe in a child process, so the lowered limit ends with it and the other
// tests keep theirs.
TEST(System, AddressSpaceLeftFollowsTheLimitAndKeepsNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer maps more address space than a child could be limited to";
#endif
    EXPECT_EXIT(ProbeUnderALimit(), ::testing::ExitedWithCode(0), "");
}
