/*
 * Runs the start-up headroom checks against made-up limits and compares both answers: the message
 * for what is short, empty when nothing is, and whether a message box still fits. Each row of a
 * table becomes a fake system in a fresh folder. The checks take no arguments, so the fake has to
 * be in place before they are called.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "FakeMemoryLimits.h"
#include "TestFolder.h"
#include "app/StartHeadroom.h"

namespace {

constexpr uint64_t MIB = uint64_t{1} << 20;
constexpr uint64_t UNLIMITED = platform::ResourceLimits::UNLIMITED;
constexpr const char* NO_MEMORY = "There is not enough memory to start the program";
constexpr const char* NO_THREADS = "The system allows too few more threads to start the program";
constexpr const char* NO_FILES = "The system allows too few more open files to start the program";

// A system whose process holds 100 MiB of data and 8 open files, in a pids cgroup with tasksLeft to spare.
struct System {
    uint64_t DataLimit = UNLIMITED;
    uint64_t TasksLeft = 1000;
    uint64_t FileLimit = UNLIMITED;
};

struct Case {
    const char* What;
    System Given;
    const char* Shortfall;
    // Can be true beside a shortfall: too little for a full start may still be enough for a box.
    bool RoomForBox;
};

class FakeSystem {
public:
    // Two tasks already run, so the maximum is set two higher: 4 to spare gives a pids.max of 6.
    FakeSystem(const TestFolder& folder, const System& system)
        : fake(folder, "1:pids:/box\n",
               {{"pids/box/pids.max", std::to_string(system.TasksLeft + 2) + "\n"},
                {"pids/box/pids.current", "2\n"}},
               {UNLIMITED, system.DataLimit, UNLIMITED, system.FileLimit}) {
        const std::filesystem::path files = std::filesystem::path(fake.Sources().ProcessFolder) / "fd";
        std::filesystem::create_directories(files);
        for (int file = 0; file < 8; ++file) std::ofstream(files / std::to_string(file));
    }

private:
    FakeMemoryLimits fake;
};

}  // namespace

TEST(StartHeadroom, StartEndsWhenALimitLeavesLessThanAFullStartNeeds) {
    // Data and file limits include what is already held: 164 MiB less 100 leaves 64, and 12 files
    // less 8 leaves 4, while 90 MiB is below what is in use.
    const Case cases[] = {
        {"nothing limited", {}, "", true},
        {"a gigabyte of data to spare", {1124 * MIB}, "", true},
        {"64 MiB of data to spare", {164 * MIB}, NO_MEMORY, true},
        {"no data to spare", {90 * MIB}, NO_MEMORY, false},
        {"four threads to spare", {UNLIMITED, 4}, NO_THREADS, true},
        {"no thread to spare", {UNLIMITED, 0}, NO_THREADS, false},
        {"a thousand files to spare", {UNLIMITED, 1000, 1008}, "", true},
        {"four files to spare", {UNLIMITED, 1000, 12}, NO_FILES, true},
        {"short of memory and threads: memory is named", {164 * MIB, 4}, NO_MEMORY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TestFolder folder;
        const FakeSystem system(folder, c.Given);
        EXPECT_EQ(StartShortfall(), c.Shortfall);
        EXPECT_EQ(RoomForMessageBox(), c.RoomForBox);
    }
}
