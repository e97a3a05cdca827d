#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "TestFolder.h"
#include "platform/ProfileFiles.h"

using platform::ProfileFiles;

namespace {

constexpr uintmax_t MOST = 1 << 20;

std::string Text(const std::shared_ptr<const std::string>& bytes) { return bytes ? *bytes : "(none)"; }

struct KeptCase {
    const char* What;
    // Done to the file after the first read.
    std::function<void(const TestFolder&)> Change;
    std::string Expected;
    uint64_t Reads;
};

// A file read five times is read from the disk once while it stays as it was, and again as soon as the
// file system shows it changed.
TEST(ProfileFiles, KeptUntilTheFileShowsAChange) {
    const KeptCase cases[] = {
        {"unchanged", [](const TestFolder&) {}, "[S]\nK=1\n", 1},
        {"rewritten in place, longer", [](const TestFolder& f) { f.Write("a.ini", "[S]\nK=22\n"); },
         "[S]\nK=22\n", 2},
        {"another file put in its place",
         [](const TestFolder& f) {
             f.Write("b.ini", "[S]\nK=3\n");
             std::filesystem::rename(f.File("b.ini"), f.File("a.ini"));
         },
         "[S]\nK=3\n", 2},
        {"removed", [](const TestFolder& f) { std::filesystem::remove(f.File("a.ini")); }, "(none)", 1},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.What);
        TestFolder folder;
        folder.Write("a.ini", "[S]\nK=1\n");
        ProfileFiles files(std::chrono::nanoseconds(0));
        EXPECT_EQ(Text(files.Read(folder.File("a.ini"), MOST)), "[S]\nK=1\n");
        c.Change(folder);
        for (int read = 0; read < 4; ++read)
            EXPECT_EQ(Text(files.Read(folder.File("a.ini"), MOST)), c.Expected);
        EXPECT_EQ(files.Reads(), c.Reads);
    }
}

// A file changed within the file system's clock tick before it was read could change again unseen: its
// bytes are read anew each time.
TEST(ProfileFiles, BytesOfAFileJustChangedAreNotKept) {
    TestFolder folder;
    folder.Write("a.ini", "[S]\nK=1\n");
    ProfileFiles files(std::chrono::hours(1));
    for (int read = 0; read < 3; ++read)
        EXPECT_EQ(Text(files.Read(folder.File("a.ini"), MOST)), "[S]\nK=1\n");
    EXPECT_EQ(files.Reads(), 3u);
}

TEST(ProfileFiles, StoredBytesAreKeptAndTheFileLargerThanAllowedIsNone) {
    TestFolder folder;
    ProfileFiles files(std::chrono::hours(1));
    ASSERT_EQ(files.TakeForChange(folder.File("new.ini"), MOST), std::string()) << "a missing file is empty";
    ASSERT_TRUE(files.Store(folder.File("new.ini"), "[S]\nK=1\n"));
    EXPECT_EQ(folder.Read("new.ini"), "[S]\nK=1\n");
    EXPECT_EQ(Text(files.Read(folder.File("new.ini"), MOST)), "[S]\nK=1\n");
    EXPECT_EQ(files.Reads(), 0u) << "what it wrote itself it knows";
    EXPECT_EQ(Text(files.Read(folder.File("new.ini"), 4)), "(none)");
    EXPECT_EQ(files.TakeForChange(folder.File("new.ini"), 4), std::nullopt);
    std::filesystem::create_directory(folder.File("dir.ini"));
    EXPECT_EQ(files.TakeForChange(folder.File("dir.ini"), MOST), std::nullopt);
}

// Bytes handed to a reader stay as they were when a writer changes the file.
TEST(ProfileFiles, ChangingAFileLeavesTheBytesReadersHold) {
    TestFolder folder;
    folder.Write("a.ini", "[S]\nK=1\n");
    ProfileFiles files(std::chrono::nanoseconds(0));
    const std::shared_ptr<const std::string> held = files.Read(folder.File("a.ini"), MOST);
    std::optional<std::string> changed = files.TakeForChange(folder.File("a.ini"), MOST);
    ASSERT_TRUE(changed);
    *changed += "J=2\n";
    ASSERT_TRUE(files.Store(folder.File("a.ini"), *changed));
    EXPECT_EQ(*held, "[S]\nK=1\n");
    EXPECT_EQ(Text(files.Read(folder.File("a.ini"), MOST)), "[S]\nK=1\nJ=2\n");
    EXPECT_EQ(files.Reads(), 1u);
}

// In a batch the changes wait in memory, where reads find them, and each file is written once at its end.
TEST(ProfileFiles, BatchWritesEachFileOnceWhenItEnds) {
    TestFolder folder;
    folder.Write("a.ini", "[S]\n");
    ProfileFiles files(std::chrono::nanoseconds(0));
    files.BeginBatch();
    for (const std::string line : {"K=1\n", "J=2\n"}) {
        std::optional<std::string> bytes = files.TakeForChange(folder.File("a.ini"), MOST);
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(files.Store(folder.File("a.ini"), *bytes + line));
    }
    ASSERT_TRUE(files.Store(folder.File("b.ini"), "[T]\n"));
    EXPECT_EQ(folder.Read("a.ini"), "[S]\n");
    EXPECT_FALSE(std::filesystem::exists(folder.File("b.ini")));
    EXPECT_EQ(Text(files.Read(folder.File("a.ini"), MOST)), "[S]\nK=1\nJ=2\n");
    EXPECT_EQ(Text(files.Read(folder.File("b.ini"), MOST)), "[T]\n");
    EXPECT_TRUE(files.EndBatch());
    EXPECT_EQ(folder.Read("a.ini"), "[S]\nK=1\nJ=2\n");
    EXPECT_EQ(folder.Read("b.ini"), "[T]\n");
    EXPECT_EQ(files.Reads(), 1u);
}

}  // namespace
