#include <gtest/gtest.h>

#include <filesystem>

#include "TestFolder.h"
#include "platform/AtomicFile.h"
#include "platform/MappedFile.h"

namespace {

size_t FileCount(const std::string& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(AtomicFileWriter, TargetChangesOnlyOnCommit) {
    TestFolder folder;
    folder.Write("song", "old");
    {
        platform::AtomicFileWriter writer(folder.File("song"));
        writer.Write("new ");
        writer.Write("content");
        writer.WriteAt(0, "NEW");
        EXPECT_EQ(folder.Read("song"), "old");
        EXPECT_TRUE(writer.Commit());
    }
    EXPECT_EQ(folder.Read("song"), "NEW content");
    EXPECT_EQ(FileCount(folder.Path()), 1u);
}

TEST(AtomicFileWriter, UncommittedWriterLeavesNothingBehind) {
    TestFolder folder;
    folder.Write("song", "old");
    {
        platform::AtomicFileWriter writer(folder.File("song"));
        writer.Write("half a song");
    }
    EXPECT_EQ(folder.Read("song"), "old");
    EXPECT_EQ(FileCount(folder.Path()), 1u);
}

TEST(AtomicFileWriter, MissingFolderFailsTheCommit) {
    TestFolder folder;
    platform::AtomicFileWriter writer(folder.File("missing/song"));
    writer.Write("x");
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(platform::WriteFileAtomically(folder.File("missing/song"), "x"));
}

TEST(MappedFile, GivesTheBytesOrNothing) {
    TestFolder folder;
    folder.Write("song", std::string("a\0b", 3));
    folder.Write("empty", "");
    EXPECT_EQ(platform::MappedFile(folder.File("song")).Bytes(), std::string_view("a\0b", 3));
    EXPECT_TRUE(platform::MappedFile(folder.File("empty")).Bytes().empty());
    EXPECT_TRUE(platform::MappedFile(folder.File("none")).Bytes().empty());
    EXPECT_TRUE(platform::MappedFile(folder.Path()).Bytes().empty()) << "a folder";
}

}  // namespace
