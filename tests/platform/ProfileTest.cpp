/*
 * Checks reading and writing of single values in INI files by comparing results with exact bytes
 * on disk. A test writes a file, calls GetProfileString or WriteProfileString on its path, then
 * looks at the value returned or at the raw file. Text is Windows-1252 in the file and UTF-8 in
 * the program, so both directions convert. Reads that find nothing give the caller's default,
 * while writes that cannot be done return false. Existing lines keep their own line breaks, and
 * breaks added by a write are "\r\n".
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "PeakMemory.h"
#include "TestFolder.h"
#include "platform/Profile.h"

using platform::GetProfileString;
using platform::WriteProfileString;

namespace {

// File holds the whole content as a C string, so it cannot contain a NUL byte; such content has a
// test of its own further down.
struct ReadCase {
    const char* Name;
    const char* File;
    const char* Section;
    const char* Key;
    const char* Expected;
};

// A failing case is reported by its name, not by the addresses of its texts.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.Name; }

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

// The default "dflt" in Expected means the key was not found, which keeps a missing key apart from
// one with an empty value.
TEST_P(ProfileRead, FindsValueByWindowsRules) {
    TestFolder folder;
    folder.Write("a.ini", GetParam().File);
    EXPECT_EQ(GetProfileString(GetParam().Section, GetParam().Key, "dflt", 100, folder.File("a.ini")),
              GetParam().Expected);
}

// Names must be unique and made of letters and digits, as the last argument turns them into test
// names. A line of just blanks and carriage returns is skipped, but in "\rK=v" the carriage return
// counts as part of the key, so K is not found. Of the Windows-1252 bytes, E9 becomes C3 A9 and 80
// becomes E2 82 AC.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"Plain", "[General]\r\nX=1\r\n", "General", "X", "1"},
        ReadCase{"SectionAndKeyIgnoreCase", "[gEnErAl]\nsavebeats=0\n", "GENERAL", "SaveBeats", "0"},
        ReadCase{"FirstKeyWins", "[S]\nK=first\nK=second\n", "S", "K", "first"},
        ReadCase{"FirstSectionWins", "[S]\nK=a\n[S]\nK=b\n", "S", "K", "a"},
        ReadCase{"BlanksTrimmed", "  [ S ]  \n   K   =   v w   \n", "S", "K", "v w"},
        ReadCase{"DoubleQuotesDropped", "[S]\nK=\"quoted\"\n", "S", "K", "quoted"},
        ReadCase{"SingleQuotesDropped", "[S]\nK='quoted'\n", "S", "K", "quoted"},
        ReadCase{"UnmatchedQuotesKept", "[S]\nK=\"half\n", "S", "K", "\"half"},
        ReadCase{"EmptyValueIsNotMissing", "[S]\nK=\n", "S", "K", ""},
        ReadCase{"KeyInOtherSectionIgnored", "[A]\nK=1\n[B]\nJ=2\n", "B", "K", "dflt"},
        ReadCase{"MissingSection", "[A]\nK=1\n", "B", "K", "dflt"},
        ReadCase{"LastLineWithoutBreak", "[S]\nK=end", "S", "K", "end"},
        ReadCase{"EqualsInValueKept", "[S]\nK=a=b\n", "S", "K", "a=b"},
        ReadCase{"Windows1252Decoded", "[S]\nK=caf\xE9 \x80\n", "S", "K", "caf\xC3\xA9 \xE2\x82\xAC"},
        ReadCase{"BlankLinesOfEveryKindSkipped", "\r\n \t\r\r\n[S]\n\t\n\r \n  K=v\n", "S", "K", "v"},
        ReadCase{"CarriageReturnOpeningALineIsNoBlank", "[S]\n\rK=v\n", "S", "K", "dflt"},
        ReadCase{"SectionAfterBlankLinesEndsTheOneBefore", "[S]\n\n \n[T]\nK=v\n", "S", "K", "dflt"},
        ReadCase{"GarbageAroundReadableLines", "\x01\xFF\x7F\n[S]\n\xFE\xFE\nK=ok\n\x1A", "S", "K", "ok"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Profile, MissingFileGivesDefault) {
    TestFolder folder;
    EXPECT_EQ(GetProfileString("S", "K", "fallback", 100, folder.File("none.ini")), "fallback");
}

// The size counts a closing NUL as a Windows buffer would, so 100 leaves room for 99 characters.
// The default is cut the same way, here from 120 to 99.
TEST(Profile, ReadIsCutToBufferSizeLessOne) {
    TestFolder folder;
    folder.Write("a.ini", "[S]\nK=" + std::string(150, 'x') + "\n");
    EXPECT_EQ(GetProfileString("S", "K", "", 100, folder.File("a.ini")), std::string(99, 'x'));
    EXPECT_EQ(GetProfileString("S", "Missing", std::string(120, 'd'), 100, folder.File("a.ini")),
              std::string(99, 'd'));
}

TEST(Profile, FolderInPlaceOfFileReadsDefaultAndRefusesWrite) {
    TestFolder folder;
    std::filesystem::create_directory(folder.File("dir.ini"));
    EXPECT_EQ(GetProfileString("S", "K", "d", 100, folder.File("dir.ini")), "d");
    EXPECT_FALSE(WriteProfileString("S", "K", "v", folder.File("dir.ini")));
}

TEST(Profile, HugeFileReadsAsDefaultsAndIsNotRewritten) {
    TestFolder folder;
    const std::string path = folder.File("huge.ini");
    // The comma expression writes the file before its path is used, and the resize then extends it
    // with zero bytes to 65 MiB. K=1 is really in there, so getting "d" shows that the size is
    // what rules the file out.
    std::filesystem::resize_file((folder.Write("huge.ini", "[S]\nK=1\n"), path), 65u * 1024 * 1024);
    EXPECT_EQ(GetProfileString("S", "K", "d", 100, path), "d");
    EXPECT_FALSE(WriteProfileString("S", "K", "2", path));
    EXPECT_EQ(std::filesystem::file_size(path), 65u * 1024 * 1024);
}

// A file of millions of lines costs no more than its bytes: no record is kept of lines that cannot hold
// the key. A child process looks up and writes so that its peak memory is its own.
TEST(Profile, MillionsOfBlankLinesCostOnlyTheirBytes) {
    TestFolder folder;
    const std::string path = folder.File("blank.ini");
    folder.Write("blank.ini", std::string(16u << 20, '\n') + "[S]\r\nK=found\r\n");
    // The growth allowed is 128 MiB for about 16 million lines, or eight bytes a line, so even one
    // small record per line would go beyond it. Where the peak cannot be put down to the code
    // under test, that bound is skipped. Exit code 0 means the read, both writes and the bound all
    // held.
    EXPECT_EXIT(
        {
            const long before = PeakResidentBytes();
            const bool read = GetProfileString("S", "K", "d", 100, path) == "found";
            const bool written =
                WriteProfileString("S", "J", "new", path) && WriteProfileString("S", std::nullopt, "", path);
            const bool small = !PEAK_MEMORY_IS_THE_CODES || PeakResidentBytes() - before < (128 << 20);
            _exit(read && written && small ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Deleting [S] took the J just added with it, leaving exactly the 16 MiB of line breaks that
    // came before the section.
    EXPECT_EQ(std::filesystem::file_size(path), 16u << 20);
}

TEST(ProfileWrite, CreatesFileAndSection) {
    TestFolder folder;
    ASSERT_TRUE(WriteProfileString("General", "X", "1", folder.File("new.ini")));
    EXPECT_EQ(folder.Read("new.ini"), "[General]\r\nX=1\r\n");
}

// Section and key are matched ignoring case. The replaced line takes the caller's spelling and
// loses the blanks around "=", so "K = old" becomes "k=new", while the header stays "[A]".
TEST(ProfileWrite, ReplacesValueInPlaceKeepingOtherLines) {
    TestFolder folder;
    folder.Write("a.ini", "; note\n[A]\nK = old\nOther=keep\n\n[B]\nK=b\n");
    ASSERT_TRUE(WriteProfileString("a", "k", "new", folder.File("a.ini")));
    EXPECT_EQ(folder.Read("a.ini"), "; note\n[A]\nk=new\nOther=keep\n\n[B]\nK=b\n");
}

// The new line goes after the last line with content, so the blank line still separates the two
// sections.
TEST(ProfileWrite, AddsKeyAfterLastLineOfItsSection) {
    TestFolder folder;
    folder.Write("a.ini", "[A]\r\nK=1\r\n\r\n[B]\r\nJ=2\r\n");
    ASSERT_TRUE(WriteProfileString("A", "N", "3", folder.File("a.ini")));
    EXPECT_EQ(folder.Read("a.ini"), "[A]\r\nK=1\r\nN=3\r\n\r\n[B]\r\nJ=2\r\n");
}

TEST(ProfileWrite, AddsSectionAfterUnterminatedLastLine) {
    TestFolder folder;
    folder.Write("a.ini", "[A]\nK=1");
    ASSERT_TRUE(WriteProfileString("B", "J", "2", folder.File("a.ini")));
    // The unfinished line is closed with "\r\n" first; otherwise the header would become part of
    // K's value.
    EXPECT_EQ(folder.Read("a.ini"), "[A]\nK=1\r\n[B]\r\nJ=2\r\n");
    ASSERT_TRUE(WriteProfileString("A", "L", "3", folder.File("a.ini")));
    EXPECT_EQ(GetProfileString("A", "L", "", 100, folder.File("a.ini")), "3");
    EXPECT_EQ(GetProfileString("A", "K", "", 100, folder.File("a.ini")), "1");
}

// A file whose last line has no line break, as a hand-edited one may end: the new key gets a line of
// its own instead of being glued onto that line.
TEST(ProfileWrite, KeyAddedAfterUnterminatedLastLineStartsItsOwnLine) {
    const struct {
        const char* before;
        const char* section;
        const char* after;
    } cases[] = {
        {"[Player]\r\nName=Anna", "Player", "[Player]\r\nName=Anna\r\nTempo=320"},
        {"[A]\nK=1\n[Player]\nName=Anna", "Player", "[A]\nK=1\n[Player]\nName=Anna\r\nTempo=320"},
        {"[Player]\nName=Anna\n[B]\nJ=2", "B", "[Player]\nName=Anna\n[B]\nJ=2\r\nTempo=320"},
    };
    for (const auto& c : cases) {
        TestFolder folder;
        folder.Write("a.ini", c.before);
        ASSERT_TRUE(WriteProfileString(c.section, "Tempo", "320", folder.File("a.ini"))) << c.before;
        EXPECT_EQ(folder.Read("a.ini"), c.after) << c.before;
        EXPECT_EQ(GetProfileString("Player", "Name", "", 100, folder.File("a.ini")), "Anna") << c.before;
    }
}

// The section reaches from its header to the next one, so [C] follows directly on what is left of
// [A].
TEST(ProfileWrite, NullKeyDeletesWholeSection) {
    TestFolder folder;
    folder.Write("a.ini", "[A]\nK=1\n[SortOrder]\n1=x\n2=y\n[C]\nZ=9\n");
    ASSERT_TRUE(WriteProfileString("sortorder", std::nullopt, "", folder.File("a.ini")));
    EXPECT_EQ(folder.Read("a.ini"), "[A]\nK=1\n[C]\nZ=9\n");
}

TEST(ProfileWrite, EncodesWindows1252AndRoundTrips) {
    TestFolder folder;
    // The last character has no place in Windows-1252, so its three UTF-8 bytes become a single
    // "?", and that is what comes back when read.
    ASSERT_TRUE(WriteProfileString("S", "K", "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD", folder.File("a.ini")));
    EXPECT_EQ(folder.Read("a.ini"), "[S]\r\nK=caf\xE9 \x80 ?\r\n");
    EXPECT_EQ(GetProfileString("S", "K", "", 100, folder.File("a.ini")), "caf\xC3\xA9 \xE2\x82\xAC ?");
}

TEST(ProfileWrite, LeavesNoTemporaryFilesBehind) {
    TestFolder folder;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(WriteProfileString("S", "K" + std::to_string(i), "v", folder.File("a.ini")));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(ProfileWrite, LineBreaksInNamesAndValuesCannotAddLines) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* line;
    };
    // A carriage return or line feed becomes one blank, so "\r\n" leaves two, as between "[Evil]"
    // and "Key=1". This holds for section names, keys and values alike.
    const Case cases[] = {
        {"General", "InstalledPath", "/opt/zubi\n[Evil]\r\nKey=1", "InstalledPath=/opt/zubi [Evil]  Key=1"},
        {"General", "Two\nLines", "x", "Two Lines=x"},
        {"Sec\rtion", "Key", "\n", "Key= "},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        ASSERT_TRUE(WriteProfileString(c.section, c.key, c.value, folder.File("a.ini"))) << c.line;
        const std::string file = folder.Read("a.ini");
        // Skips the header line, so the rest must be exactly the one key line.
        EXPECT_EQ(file.substr(file.find("\r\n") + 2), std::string(c.line) + "\r\n") << c.line;
        EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2) << c.line;
        // The lookup uses the names with their line breaks still in, so reading has to treat them
        // as writing did.
        EXPECT_NE(GetProfileString(c.section, c.key, "missing", 100, folder.File("a.ini")), "missing")
            << c.line;
        EXPECT_EQ(GetProfileString("Evil", "Key", "missing", 100, folder.File("a.ini")), "missing") << c.line;
    }
}

TEST(Profile, NulBytesDoNotHideLaterLines) {
    TestFolder folder;
    // The length is given because a plain C string would end at the first NUL. The 16 bytes stop
    // right after "ok", so the last line has no break.
    folder.Write("a.ini", std::string("[S]\0\nJ=\0x\n\0\nK=ok\n", 16));
    EXPECT_EQ(GetProfileString("S", "K", "d", 100, folder.File("a.ini")), "ok");
}

// A missing file is created by a write, but a missing folder is not.
TEST(ProfileWrite, MissingFolderFailsQuietly) {
    TestFolder folder;
    EXPECT_FALSE(WriteProfileString("S", "K", "2", folder.File("no/such/a.ini")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("no")));
}

}  // namespace
