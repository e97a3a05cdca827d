#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "TestFolder.h"
#include "platform/Process.h"

namespace {

// A program that writes its arguments, one a line, into a file beside it.
std::string WriteEchoProgram(const TestFolder& folder) {
    folder.Write("echo-args", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                  folder.File("args.txt") + "'\n");
    std::filesystem::permissions(folder.File("echo-args"), std::filesystem::perms::owner_all);
    return folder.File("echo-args");
}

void WaitToEnd(platform::ChildProcess& process) {
    while (process.Wait(100) == platform::ChildProcess::WaitResult::TimedOut) {
    }
}

}  // namespace

TEST(ChildProcess, PassesArgumentsUntouchedByAnyShell) {
    TestFolder folder;
    platform::ChildProcess process;
    ASSERT_TRUE(process.Start(WriteEchoProgram(folder), {"two words", "$HOME", "*", "a\"b"}));
    WaitToEnd(process);
    EXPECT_EQ(folder.Read("args.txt"), "two words\n$HOME\n*\na\"b\n");
    EXPECT_EQ(process.StartError(), 0);
}

TEST(ChildProcess, MissingProgramGivesReason) {
    TestFolder folder;
    platform::ChildProcess process;
    EXPECT_FALSE(process.Start(folder.File("nothing-here"), {"x"}));
    EXPECT_FALSE(process.Started());
    EXPECT_EQ(process.StartError(), ENOENT);
    EXPECT_EQ(process.Wait(10), platform::ChildProcess::WaitResult::Failed);
}

TEST(ChildProcess, WaitTimesOutWhileProgramRunsAndEndsOnceItHas) {
    TestFolder folder;
    // Runs until the test lets it end, however slow the machine.
    folder.Write("held", "#!/bin/sh\nwhile [ ! -e '" + folder.File("release") + "' ]; do sleep 0.01; done\n");
    std::filesystem::permissions(folder.File("held"), std::filesystem::perms::owner_all);
    platform::ChildProcess process;
    ASSERT_TRUE(process.Start(folder.File("held")));
    EXPECT_EQ(process.Wait(0), platform::ChildProcess::WaitResult::TimedOut);
    EXPECT_TRUE(process.Started());
    folder.Write("release", "");
    WaitToEnd(process);
    EXPECT_FALSE(process.Started());
    EXPECT_EQ(process.Wait(0), platform::ChildProcess::WaitResult::Failed);
}
