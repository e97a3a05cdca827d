/*
 * Exercises file replacement on real temporary folders: new content may reach the target name only
 * at commit, and a failure must leave the old file and no stray ones. Many tests therefore check
 * both the target's content and the number of entries in its folder, since a leftover temporary
 * file shows only in the count. The flush tests hand RecordingFlushes a callback that looks at the
 * folder at the moment of a flush, which turns the order of flush and rename into something they
 * can compare. The batch tests depend on scope: while a WriteBatch lives, writes under its folder
 * wait for its commit.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "PrivateMount.h"
#include "RecordingFlushes.h"
#include "TestFolder.h"
#include "platform/AtomicFile.h"
#include "platform/MappedFile.h"
#include "platform/WriteBatch.h"

namespace {

// Counts the entries directly in the folder, a subfolder as one. Names starting with a dot count
// too, so hidden temporary files are caught.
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
        // Overwrites the first three bytes of "new content" and leaves the rest, giving "NEW
        // content". The target must still read "old" after this, as nothing is committed yet.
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
        // No Commit follows, so the end of this scope has to discard the half-written file.
        writer.Write("half a song");
    }
    EXPECT_EQ(folder.Read("song"), "old");
    EXPECT_EQ(FileCount(folder.Path()), 1u);
}

TEST(AtomicFileWriter, MissingFolderFailsTheCommit) {
    TestFolder folder;
    // Neither the constructor nor Write is expected to throw here; the failure is carried along
    // and comes out as the false result of Commit.
    platform::AtomicFileWriter writer(folder.File("missing/song"));
    writer.Write("x");
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(platform::WriteFileAtomically(folder.File("missing/song"), "x"));
}

// Follows symbolic links. The mask keeps the set-id and sticky bits as well, so a comparison also
// notices if one of those appears.
std::filesystem::perms Permissions(const std::string& path) {
    return std::filesystem::status(path).permissions() & std::filesystem::perms::mask;
}

TEST(AtomicFileWriter, WritesThroughSymbolicLinksToTheirTarget) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link name -> what it names
        const char* target;
    };
    const Case cases[] = {
        {"relative link", {{"song", "real"}}, "real"},
        {"chain of links", {{"song", "middle"}, {"middle", "sub/real"}}, "sub/real"},
        {"link to a file not there yet", {{"song", "later"}}, "later"},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        std::filesystem::create_directory(folder.File("sub"));
        // The "later" target is left out on purpose: its link dangles, and the write has to create
        // the file the link names.
        if (std::string(c.target) != "later") folder.Write(c.target, "old");
        for (const auto& [link, named] : c.links) std::filesystem::create_symlink(named, folder.File(link));
        EXPECT_TRUE(platform::WriteFileAtomically(folder.File("song"), "new")) << c.what;
        // A rename onto the link's own name would turn the link into a plain file. Reading "song"
        // would still give "new" then, so only this check and the one on the target's content
        // notice.
        EXPECT_TRUE(std::filesystem::is_symlink(folder.File("song"))) << c.what;
        EXPECT_EQ(folder.Read(c.target), "new") << c.what;
        EXPECT_EQ(folder.Read("song"), "new") << c.what;
    }
}

TEST(AtomicFileWriter, ReplacedFileKeepsItsPermissions) {
    using std::filesystem::perms;
    // The modes are 0600, 0744 and 0400. With the last, an ordinary user cannot open the old file
    // for writing, yet replacing it works, because a rename needs write permission on the folder
    // and not on the file.
    for (const perms mode : {perms::owner_read | perms::owner_write,
                             perms::owner_all | perms::group_read | perms::others_read, perms::owner_read}) {
        TestFolder folder;
        folder.Write("song", "old");
        std::filesystem::permissions(folder.File("song"), mode);
        EXPECT_TRUE(platform::WriteFileAtomically(folder.File("song"), "new"));
        EXPECT_EQ(Permissions(folder.File("song")), mode);
        EXPECT_EQ(folder.Read("song"), "new");
    }
    TestFolder folder;
    // The mask belongs to the whole process, so it is put back right after the write, before any
    // check. With 022 a new file gets 0666 without the write bits of group and others, which is
    // 0644.
    const mode_t mask = umask(022);
    EXPECT_TRUE(platform::WriteFileAtomically(folder.File("fresh"), "new"));
    umask(mask);
    EXPECT_EQ(Permissions(folder.File("fresh")), static_cast<perms>(0644)) << "a new file as the mask allows";
}

TEST(AtomicFileWriter, NamesAsLongAsTheSystemAllowsCanBeWritten) {
    TestFolder folder;
    // 245 + 6 = 251 bytes, close to the usual limit of 255 for one name. A temporary name made by
    // adding more than four bytes to this one would be refused.
    const std::string name = std::string(245, 's') + ".QvSng";
    EXPECT_TRUE(platform::WriteFileAtomically(folder.File(name), "song"));
    EXPECT_EQ(folder.Read(name), "song");
    EXPECT_EQ(FileCount(folder.Path()), 1u);
}

using Flush = RecordingFlushes::Kind;

// The new file is on the disk before its name replaces the old one, and the new name is on the disk
// before the write reports success.
TEST(AtomicFileWriter, FlushesTheWholeFileBeforeItsRenameAndTheFolderAfterIt) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything. Each must
        // leave "new song" in the target, since the checks below are shared.
        void (*write)(const std::string& target);
    };
    const Case cases[] = {
        {"bytes at once",
         [](const std::string& target) { EXPECT_TRUE(platform::WriteFileAtomically(target, "new song")); }},
        {"piece by piece",
         [](const std::string& target) {
             platform::AtomicFileWriter writer(target);
             writer.Write("NEW ");
             writer.Write("song");
             writer.WriteAt(0, "new");
             EXPECT_TRUE(writer.Commit());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        folder.Write("song", "old");
        RecordingFlushes flushes;
        std::vector<std::string> targetAtFlush;
        // Runs once per recorded flush, so targetAtFlush[i] belongs to Calls[i]: "old" when the
        // file is flushed, "new song" when the folder is.
        flushes.Watch = [&](const RecordingFlushes::Call&) { targetAtFlush.push_back(folder.Read("song")); };
        c.write(folder.File("song"));
        // Has to be an ASSERT: the lines below index both lists and would run past their ends if a
        // flush were missing.
        ASSERT_EQ(flushes.Calls.size(), 2u);
        EXPECT_EQ(flushes.Calls[0].What, Flush::File);
        EXPECT_EQ(flushes.Calls[0].Bytes, "new song");
        EXPECT_EQ(targetAtFlush[0], "old");
        EXPECT_EQ(flushes.Calls[1].What, Flush::Folder);
        EXPECT_EQ(flushes.Calls[1].Path, folder.Path());
        EXPECT_EQ(targetAtFlush[1], "new song");
    }
}

TEST(WriteBatch, FilesInItsFolderWaitForOneFlushAndScratchFilesForNone) {
    TestFolder folder;
    std::filesystem::create_directories(folder.File("lib/sub"));
    RecordingFlushes flushes;
    // Starts as true so that a batch which never flushes the file system fails the check below
    // instead of passing unnoticed.
    bool inPlaceAtFlush = true;
    flushes.Watch = [&](const RecordingFlushes::Call& call) {
        if (call.What == Flush::FileSystem) inPlaceAtFlush = std::filesystem::exists(folder.File("lib/a"));
    };
    {
        // The trailing slash is deliberate: the flush recorded below is expected to name the
        // folder without it.
        platform::WriteBatch batch(folder.File("lib/"));
        EXPECT_TRUE(platform::WriteFileAtomically(folder.File("lib/a"), "a"));
        EXPECT_TRUE(platform::WriteFileAtomically(folder.File("lib/sub/b"), "b"));
        // Lies beside the batch's folder, so it goes in place at once, and while the batch is open
        // it causes no flush at all.
        EXPECT_TRUE(platform::WriteFileAtomically(folder.File("scratch"), "s"));
        EXPECT_EQ(folder.Read("scratch"), "s");
        EXPECT_FALSE(std::filesystem::exists(folder.File("lib/a")));
        EXPECT_TRUE(flushes.Calls.empty());
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ(folder.Read("lib/a"), "a");
    EXPECT_EQ(folder.Read("lib/sub/b"), "b");
    EXPECT_EQ(FileCount(folder.File("lib")), 2u) << "a and sub, no unfinished file";
    EXPECT_FALSE(inPlaceAtFlush);
    // One flush of the file system for all the content, then one for each of the two folders that
    // gained a name. No single file is flushed.
    ASSERT_EQ(flushes.Calls.size(), 3u);
    EXPECT_EQ(flushes.Calls[0].What, Flush::FileSystem);
    EXPECT_EQ(flushes.Calls[0].Path, folder.File("lib"));
    // A set, because the order in which the two folders are flushed does not matter.
    std::set<std::string> folders;
    for (const RecordingFlushes::Call& call : flushes.Of(Flush::Folder)) folders.insert(call.Path);
    EXPECT_EQ(folders, (std::set<std::string>{folder.File("lib"), folder.File("lib/sub")}));

    // Once the batch is closed, each file is flushed on its own again.
    EXPECT_TRUE(platform::WriteFileAtomically(folder.File("lib/c"), "c"));
    EXPECT_EQ(flushes.Of(Flush::File).size(), 1u);
}

TEST(WriteBatch, NothingGoesInPlaceWithoutItsFlush) {
    // Both ways a batch can end without success: dropped without Commit, and a Commit whose flush
    // reports EIO.
    for (const bool committed : {false, true}) {
        SCOPED_TRACE(committed ? "flush failed" : "never committed");
        TestFolder folder;
        std::filesystem::create_directory(folder.File("lib"));
        folder.Write("lib/old", "old");
        RecordingFlushes flushes;
        flushes.FileSystemError = EIO;
        {
            platform::WriteBatch batch(folder.File("lib"));
            // Reports success although the file is only prepared. A caller learns of a failed
            // flush from the batch's Commit, not from here.
            EXPECT_TRUE(platform::WriteFileAtomically(folder.File("lib/old"), "new"));
            EXPECT_TRUE(platform::WriteFileAtomically(folder.File("lib/a"), "a"));
            if (committed) {
                EXPECT_FALSE(batch.Commit());
                EXPECT_EQ(batch.Error(), std::errc::io_error);
            }
        }
        EXPECT_EQ(folder.Read("lib/old"), "old");
        // Just "old" is left: the prepared files for both writes are gone, and "a" never appeared.
        EXPECT_EQ(FileCount(folder.File("lib")), 1u);
        // A batch still registered here would capture later writes that nobody commits.
        EXPECT_EQ(platform::WriteBatch::Current(), nullptr);
    }
}

// A process that has ended, so that files named after it are left over from a program no longer running.
pid_t EndedProcess() {
    const pid_t child = fork();
    // _exit skips the exit handlers and the flushing of buffers copied from the parent, which
    // could otherwise print test output twice.
    if (child == 0) _exit(0);
    // Until it is waited for, the ended child keeps its process number as a zombie and would still
    // look alive to a check by number.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(AtomicFileWriter, NextWriteInTheFolderRemovesWhatEndedWritersLeft) {
    TestFolder folder;
    const std::string ended = std::to_string(EndedProcess());
    // The parent of the test is certain to be another process that normally still runs, so files
    // carrying its number must be spared.
    const std::string running = std::to_string(getppid());
    // With 4321 as the ended process, ".QvzTmp4321-1" and "song.QvSng.tmp4321_3" go. ".QvzTmp4321"
    // without a counter and "notes.tmp4321_x" with a letter for one stay, as does any name with a
    // running process's number.
    const std::vector<std::string> stale = {".QvzTmp" + ended + "-1", "song.QvSng.tmp" + ended + "_3"};
    const std::vector<std::string> kept = {".QvzTmp" + running + "-2", "song.QvSng.tmp" + running + "_1",
                                           ".QvzTmp" + ended, "notes.tmp" + ended + "_x", "song.QvSng"};
    for (const std::string& name : stale) folder.Write(name, "half");
    for (const std::string& name : kept) folder.Write(name, "keep");
    EXPECT_TRUE(platform::WriteFileAtomically(folder.File("other"), "x"));
    for (const std::string& name : stale) EXPECT_FALSE(std::filesystem::exists(folder.File(name))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(folder.File(name))) << name;

    // The same sweep runs on its own, as at start-up.
    folder.Write(stale[0], "half");
    platform::RemoveStaleTempFiles(folder.Path());
    EXPECT_FALSE(std::filesystem::exists(folder.File(stale[0])));
}

TEST(AtomicFileWriter, FullDiskKeepsTheOldFileAndSaysSo) {
    TestFolder folder;
    const std::string mount = folder.File("small");
    std::filesystem::create_directory(mount);
    // The verdict comes back as a number: 0 when all holds, 1 when a check fails, 2 when even the
    // small first write fails.
    const int result = private_mount::RunWithSmallFileSystem(mount, "64k", [&] {
        const std::string song = mount + "/song";
        if (!platform::WriteFileAtomically(song, "old")) return 2;
        std::error_code error;
        // 1 MiB into a file system of 64 KiB, so the space must run out during the write.
        const bool written = platform::WriteFileAtomically(song, std::string(1 << 20, 'x'), &error);
        const std::optional<std::string> left = platform::ReadWholeFile(song, 100);
        const std::string description = platform::WriteFailure(error).what();
        // An empty optional never equals "old", so a file that has vanished fails here too.
        const bool ok = !written && platform::IsDiskFull(error) && left == "old" && FileCount(mount) == 1 &&
                        description == "Disk full: nothing was saved and the old file is kept";
        return ok ? 0 : 1;
    });
    if (result == private_mount::NO_PRIVATE_MOUNT) GTEST_SKIP() << "no private mount allowed here";
    EXPECT_EQ(result, 0);
}

TEST(MappedFile, GivesTheBytesOrNothing) {
    TestFolder folder;
    // The length is given because a plain literal would end at the zero byte and store only "a".
    folder.Write("song", std::string("a\0b", 3));
    folder.Write("empty", "");
    // The temporary MappedFile lives until the end of the full expression, so its bytes are still
    // mapped while they are compared.
    EXPECT_EQ(platform::MappedFile(folder.File("song")).Bytes(), std::string_view("a\0b", 3));
    // Empty, missing and folder all give no bytes, so Bytes() alone cannot tell them apart.
    EXPECT_TRUE(platform::MappedFile(folder.File("empty")).Bytes().empty());
    EXPECT_TRUE(platform::MappedFile(folder.File("none")).Bytes().empty());
    EXPECT_TRUE(platform::MappedFile(folder.Path()).Bytes().empty()) << "a folder";
}

}  // namespace
