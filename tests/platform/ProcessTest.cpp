/*
 * Checks how child processes are started, waited for and reported on, and how a bare program name
 * is looked up along PATH. The programs run are small shell scripts that a test writes into its
 * own folder and makes runnable before starting them. A test then waits for the end with
 * FinalWait, and only after that reads what the script left behind or how it ended. The lookup
 * tests start nothing: they compare the path found and the error number.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>

#include "ChildEndsIgnored.h"
#include "ProgramSearchScope.h"
#include "TestFolder.h"
#include "platform/Process.h"

namespace {

// A program that writes its arguments, one a line, into a file beside it.
std::string WriteEchoProgram(const TestFolder& folder) {
    // The script uses printf rather than echo, which in some shells would interpret backslashes in
    // an argument. The quoted "$@" keeps an argument with blanks in one piece.
    folder.Write("echo-args", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                  folder.File("args.txt") + "'\n");
    std::filesystem::permissions(folder.File("echo-args"), std::filesystem::perms::owner_all);
    return folder.File("echo-args");
}

// The name may hold folders, as "a/prog" does, so these are made first. The mode is set last
// because one such as owner_read would stand in the way of writing the bytes.
void WriteFile(const TestFolder& folder, const std::string& name, const std::string& bytes,
               std::filesystem::perms mode) {
    std::filesystem::create_directories(std::filesystem::path(folder.File(name)).parent_path());
    folder.Write(name, bytes);
    std::filesystem::permissions(folder.File(name), mode);
}

// What the wait says once the program is no longer running.
platform::ChildProcess::WaitResult FinalWait(platform::ChildProcess& process) {
    // Starting from TimedOut makes the loop ask at least once. There is no overall limit, so a
    // program that does not end by itself holds up the test.
    platform::ChildProcess::WaitResult result = platform::ChildProcess::WaitResult::TimedOut;
    while (result == platform::ChildProcess::WaitResult::TimedOut) result = process.Wait(100);
    return result;
}

}  // namespace

TEST(ChildProcess, PassesArgumentsUntouchedByAnyShell) {
    TestFolder folder;
    platform::ChildProcess process;
    // A shell would split the first argument, expand the second and third, and stumble over the
    // lone quote in the fourth.
    ASSERT_TRUE(process.Start(WriteEchoProgram(folder), {"two words", "$HOME", "*", "a\"b"}));
    FinalWait(process);
    EXPECT_EQ(folder.Read("args.txt"), "two words\n$HOME\n*\na\"b\n");
    EXPECT_EQ(process.StartError(), 0);
}

TEST(ChildProcess, MissingProgramGivesReason) {
    TestFolder folder;
    platform::ChildProcess process;
    EXPECT_FALSE(process.Start(folder.File("nothing-here"), {"x"}));
    EXPECT_FALSE(process.Started());
    EXPECT_EQ(process.StartError(), ENOENT);
    // With no child to wait for, the wait fails instead of timing out.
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
    // The script tests just for existence, so an empty file is enough to end its loop.
    folder.Write("release", "");
    FinalWait(process);
    EXPECT_FALSE(process.Started());
    // The end was already collected by FinalWait, so a further wait has no child left to ask
    // about.
    EXPECT_EQ(process.Wait(0), platform::ChildProcess::WaitResult::Failed);
}

TEST(ChildProcess, TellsHowTheProgramEnded) {
    TestFolder folder;
    struct Case {
        const char* name;
        std::string script;
        int code;
        int signal;
    };
    // An exit code has eight bits, hence 255 as the greatest. For "command not found" the script
    // itself starts, so Start succeeds and the shell's own 127 arrives as the code. In the last
    // row $$ is the shell's own process id: it kills itself, and the end shows as a signal with
    // code 0, not as 128 plus the signal.
    const Case cases[] = {
        {"success", "exit 0", 0, 0},
        {"failure", "exit 3", 3, 0},
        {"the least failure", "exit 1", 1, 0},
        {"the greatest failure", "exit 255", 255, 0},
        {"command not found", "'" + folder.File("missing") + "'", 127, 0},
        {"killed", "kill -KILL $$", 0, SIGKILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(folder, "ends", "#!/bin/sh\n" + c.script + "\n", std::filesystem::perms::owner_all);
        platform::ChildProcess process;
        ASSERT_TRUE(process.Start(folder.File("ends")));
        FinalWait(process);
        EXPECT_EQ(process.Status().Code, c.code);
        EXPECT_EQ(process.Status().Signal, c.signal);
    }
}

// Inherited from a parent, an ignored SIGCHLD has the system reap the child before anyone can ask how it
// ended: the wait says so instead of calling it a success, until the ends are reported again.
TEST(ChildProcess, EndOfChildUnknownWhileChildEndsAreIgnored) {
    TestFolder folder;
    WriteFile(folder, "fails", "#!/bin/sh\nexit 3\n", std::filesystem::perms::owner_all);
    const ChildEndsIgnored ignored;
    platform::ChildProcess unknown;
    ASSERT_TRUE(unknown.Start(folder.File("fails")));
    EXPECT_EQ(FinalWait(unknown), platform::ChildProcess::WaitResult::Failed);
    EXPECT_EQ(unknown.WaitError(), ECHILD);
    // Called while the ignoring object still lives, so it is this call that makes the second
    // child's end known. It has to come before that child starts.
    platform::ReportChildEnds();
    platform::ChildProcess known;
    ASSERT_TRUE(known.Start(folder.File("fails")));
    EXPECT_EQ(FinalWait(known), platform::ChildProcess::WaitResult::Ended);
    EXPECT_EQ(known.Status().Code, 3);
}

// A bare name is found once, as posix_spawnp would find it, so the file checked is the file started.
TEST(FindProgram, LooksAlongPathAsPosixSpawnpDoes) {
    TestFolder folder;
    const auto runnable = std::filesystem::perms::owner_all;
    WriteFile(folder, "a/prog", "#!/bin/sh\n", runnable);
    WriteFile(folder, "b/prog", "#!/bin/sh\n", runnable);
    WriteFile(folder, "data/prog", "#!/bin/sh\n", std::filesystem::perms::owner_read);
    std::filesystem::create_directories(folder.File("folder/prog"));
    // Without a "#!" line the system refuses to execute this file with ENOEXEC, although its mode
    // allows running it.
    WriteFile(folder, "text/prog", "exit 0\n", runnable);
    WriteFile(folder, "lost/prog", "#!" + folder.File("no-shell") + "\n", runnable);
    WriteFile(folder, "prog", "#!/bin/sh\n", runnable);
    WriteFile(folder, "here-only", "#!/bin/sh\n", runnable);
    const auto in = [&folder](const std::string& first, const std::string& second) {
        return folder.File(first) + ":" + folder.File(second);
    };
    struct Case {
        const char* name;
        std::optional<std::string> path;
        std::string program;
        std::string found;
        int error;
    };
    // The order of the two folders decides most rows. With "data" first, the search passes the
    // unrunnable file and finds b/prog; with "data" and the absent "none", the EACCES met on the
    // way outweighs the later ENOENT. With "text" first it ends at ENOEXEC, even though b/prog
    // would run. A name with a slash skips PATH: "a/prog" is found although PATH lists just "b".
    const Case cases[] = {
        {"first folder that has it", in("a", "b"), "prog", folder.File("a/prog"), 0},
        {"past a file that may not be run", in("data", "b"), "prog", folder.File("b/prog"), 0},
        {"past a folder of that name", in("folder", "b"), "prog", folder.File("b/prog"), 0},
        {"past a script whose interpreter is missing", in("lost", "b"), "prog", folder.File("b/prog"), 0},
        {"stops at a file that is no program", in("text", "b"), "prog", "", ENOEXEC},
        {"only one that may not be run", in("data", "none"), "prog", "", EACCES},
        {"nowhere", in("a", "b"), "missing", "", ENOENT},
        {"empty entry first is the current folder", ":" + folder.File("b"), "prog", "./prog", 0},
        {"empty entry last is the current folder", folder.File("b") + ":", "here-only", "./here-only", 0},
        {"empty PATH is the current folder", "", "prog", "./prog", 0},
        {"no PATH is the system's default path", std::nullopt, "sh", "/bin/sh", 0},
        {"no PATH leaves out the current folder", std::nullopt, "here-only", "", ENOENT},
        {"a name with a folder is that file", in("b", "b"), "a/prog", "a/prog", 0},
        {"no name", in("a", "b"), "", "", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramSearchScope scope(c.path, folder.Path());
        // Starts at a value no row expects, so a search that succeeds must set the error to 0
        // itself.
        int error = -1;
        EXPECT_EQ(platform::FindProgram(c.program, error), c.found);
        EXPECT_EQ(error, c.error) << std::strerror(c.error);
    }
}
