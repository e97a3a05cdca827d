/*
 * Checks the program's settings file and the general ini functions beneath it. ReadSetting and
 * WriteSetting work on the file named after the executable, while ReadIniValue and WriteIniValue
 * are given a file; the two pairs differ in how they treat an empty section and in the longest
 * value they return. Further tests run a copied probe program that loses its own executable, and
 * count disk reads and inspected lines on a very large file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "core/Settings.h"
#include "platform/Profile.h"
#include "platform/ProfileFiles.h"

namespace {

TEST(Settings, FileIsExecutableNameBesideProgram) {
    TestFolder folder;
    EXPECT_EQ(SettingsFilePath(), folder.File("zubitest.ini"));
}

// An update that deletes or replaces the executable while the program runs must not move its settings.
TEST(Settings, FileStaysWhereItWasWhenTheExecutableGoes) {
    for (const std::string how : {"delete", "replace"}) {
        SCOPED_TRACE(how);
        TestFolder folder;
        const std::string program = folder.File("QuorvelZubiComposer");
        // The probe removes its own executable, so it runs as a copy. The copy's name also decides
        // which settings file name is expected.
        std::filesystem::copy_file(SETTINGS_PROBE, program);
        // The quotes keep a folder path with spaces in one piece for the shell. A status other
        // than 0 means the probe did not finish its write.
        ASSERT_EQ(std::system(("'" + program + "' " + how).c_str()), 0);
        std::vector<std::string> settings;
        // Collects all ini files in the folder, so a second one under a changed name would fail
        // the comparison too.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            if (entry.path().extension() == ".ini") settings.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(settings, std::vector<std::string>{"QuorvelZubiComposer.ini"});
        EXPECT_EQ(folder.Read("QuorvelZubiComposer.ini"), "[General]\r\nProbe=written\r\n");
    }
}

TEST(Settings, MissingFileGivesDefault) {
    TestFolder folder;
    EXPECT_EQ(ReadSetting("", "SaveBeats", "1"), "1");
}

TEST(Settings, EmptySectionMeansGeneral) {
    TestFolder folder;
    WriteSetting("", "X", "1");
    EXPECT_EQ(folder.Read("zubitest.ini"), "[General]\r\nX=1\r\n");
    // Written as X and read as x: the case of a key does not matter.
    EXPECT_EQ(ReadSetting("General", "x", "0"), "1");
    EXPECT_EQ(ReadSetting("", "X", "0"), "1");
}

TEST(Settings, EmptyKeyReadsKeyNamedEnd) {
    TestFolder folder;
    folder.Write("zubitest.ini", "[General]\nEND=last\n");
    // An empty key is not an error when reading; it finds the entry called END.
    EXPECT_EQ(ReadSetting("", "", "d"), "last");
}

TEST(Settings, ReadSettingCutsAt99Characters) {
    TestFolder folder;
    WriteSetting("MainWindow", "Size", std::string(150, '7'));
    // The file may hold a longer value, but only the first 99 of the 150 characters come back.
    EXPECT_EQ(ReadSetting("MainWindow", "Size", ""), std::string(99, '7'));
}

TEST(Settings, EmptyValueIsWrittenAndReadBackEmpty) {
    TestFolder folder;
    WriteSetting("", "WavFileSelPath", "");
    EXPECT_EQ(ReadSetting("", "WavFileSelPath", "default"), "");
}

TEST(IniValue, LengthsAroundTheShortBuffer) {
    TestFolder folder;
    const std::string file = folder.File("star.QvSta");
    // Values up to 1999 characters must return whole, with 48, 49 and 50 testing the steps around
    // the short buffer. The 2500 characters below are cut to 1999.
    for (size_t length : {0u, 48u, 49u, 50u, 500u, 1999u}) {
        const std::string value(length, 'v');
        WriteIniValue("Steps", "Len" + std::to_string(length), value, file);
        EXPECT_EQ(ReadIniValue("Steps", "Len" + std::to_string(length), "", file), value) << length;
    }
    WriteIniValue("Steps", "Long", std::string(2500, 'w'), file);
    EXPECT_EQ(ReadIniValue("Steps", "Long", "", file), std::string(1999, 'w'));
}

TEST(IniValue, EmptySectionIsNotGeneralWhenReading) {
    TestFolder folder;
    const std::string file = folder.File("a.ini");
    WriteIniValue("", "K", "written", file);
    EXPECT_EQ(ReadIniValue("General", "K", "d", file), "written");
    // Writing with an empty section stores the value under General, but reading with an empty
    // section does not look there and gives the default.
    EXPECT_EQ(ReadIniValue("", "K", "d", file), "d");
}

TEST(IniValue, EmptyKeyDeletesSection) {
    TestFolder folder;
    const std::string file = folder.File("QvStars.ini");
    WriteIniValue("SortOrder", "1", "alpha", file);
    WriteIniValue("SortOrder", "2", "beta", file);
    WriteIniValue("Other", "K", "stay", file);
    // An empty key removes the whole section, heading included, and leaves the other sections
    // alone.
    WriteIniValue("SortOrder", "", "", file);
    EXPECT_EQ(ReadIniValue("SortOrder", "1", "gone", file), "gone");
    EXPECT_EQ(ReadIniValue("Other", "K", "", file), "stay");
    EXPECT_EQ(folder.Read("QvStars.ini").find("SortOrder"), std::string::npos);
}

TEST(IniValue, MissingFileIsSilent) {
    TestFolder folder;
    // The folder does not exist, so nothing can be stored; the call must return without an error
    // and the later read gives the default.
    WriteIniValue("S", "K", "v", folder.File("missing/dir/x.ini"));
    EXPECT_EQ(ReadIniValue("S", "K", "d", folder.File("missing/dir/x.ini")), "d");
}

// A start on a settings file grown to millions of blank lines: its figures written together, then the
// settings read. The file is read from the disk once and its blank lines are never looked at as lines.
TEST(Settings, AStartReadsABlankLinedSettingsFileOnceAndPassesItsBlankLinesUnseen) {
    TestFolder folder;
    // 16 << 20 is 16,777,216 line ends, and the run is used twice, giving over 33 million blank
    // lines.
    const std::string blank(16u << 20, '\n');
    const std::string before =
        blank + "[General]\r\nZubiDecompRel1=1\r\n" + blank + "[MainWindow]\r\nSize=1,2\r\n";
    folder.Write("zubitest.ini", before);
    // Both counters run on through the whole process, so only their growth during this test is
    // compared.
    const uint64_t readsBefore = platform::ProfileFiles::Shared().Reads();
    const uint64_t linesBefore = platform::ProfileLinesLookedAt();
    const char* const figures[] = {"InstalledPath", "FreeHardDisk",   "PhyMemorySz",
                                   "PhyMemoryLoad", "TotalPhyMemory", "DirectXInstalled"};
    {
        // The inner block ends the batch before the first read, so the reads see the figures as
        // already written.
        const platform::ProfileWriteBatch batch;
        for (const char* key : figures) WriteSetting("", key, key);
    }
    EXPECT_EQ(ReadSetting("", "ZubiDecompRel1", "0"), "1");
    EXPECT_EQ(ReadSetting("MainWindow", "Size", "-1,-1"), "1,2");
    EXPECT_EQ(ReadSetting("MainWindow", "Position", "-1,-1"), "-1,-1");
    for (const char* key : {"WaveFormNormalColorL", "WaveFormNormalColorR", "CenterLineColor",
                            "NormalBackColor", "SelectBackColor", "LineCursorColor", "PlayPosIndiColor"})
        EXPECT_EQ(ReadSetting("Color", key, "-1"), "-1");
    for (const char* key : figures) EXPECT_EQ(ReadSetting("", key, ""), key);
    // One read from disk has to serve the writes and all the reads after them.
    EXPECT_EQ(platform::ProfileFiles::Shared().Reads() - readsBefore, 1u);
    EXPECT_LT(platform::ProfileLinesLookedAt() - linesBefore, 1000u);
    // Every line kept, the figures added under [General].
    const std::string written = folder.Read("zubitest.ini");
    size_t added = 0;
    for (const char* key : figures) {
        const std::string line = std::string(key) + "=" + key + "\r\n";
        // The search starts after the first blank run, where the General section begins.
        EXPECT_NE(written.find(line, blank.size()), std::string::npos) << key;
        added += line.size();
    }
    // The size may grow only by the added lines, so no blank line was dropped or changed in
    // length.
    EXPECT_EQ(written.size(), before.size() + added);
    EXPECT_EQ(written.compare(0, blank.size(), blank), 0);
}

}  // namespace
