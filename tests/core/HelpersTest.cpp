/*
 * Exercises the small shared helpers for file names, time texts, opening links, help topics, item
 * pictures and hints. Tests that would reach the desktop, a dialog or the help viewer first create
 * a recording or scripted object, which must exist before the helper is called. Files are made in
 * a TestFolder belonging to the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "RecordingHelp.h"
#include "RecordingShell.h"
#include "ScriptedDialogs.h"
#include "StandIn.h"
#include "TestFolder.h"
#include "core/Helpers.h"
#include "core/Startup.h"
#include "platform/PictureFile.h"

namespace {

TEST(MakeValidFileName, ReplacesReservedCharactersOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"a.b/c", "a_b_c"},
        {"My: song?", "My_ song_"},
        {"x\\y*z\"<>|", "x_y_z___|"},
        {"  plain name  ", "  plain name  "},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        std::string name = input;
        MakeValidFileName(name);
        EXPECT_EQ(name, expected) << input;
    }
}

TEST(FileExists, OnlyVisiblePlainFiles) {
    TestFolder folder;
    folder.Write("song.QvSng", "x");
    folder.Write(".hidden", "x");
    std::filesystem::create_directory(folder.File("dir"));
    EXPECT_TRUE(FileExists(folder.File("song.QvSng")));
    EXPECT_FALSE(FileExists(folder.File(".hidden")));
    EXPECT_FALSE(FileExists(folder.File("dir")));
    EXPECT_FALSE(FileExists(folder.File("missing")));
    // A path of blanks is treated like an empty one.
    EXPECT_FALSE(FileExists("   "));
    EXPECT_FALSE(FileExists(""));
}

TEST(DeleteFileIfPresent, TrueWhenGone) {
    TestFolder folder;
    folder.Write("a.wav", "x");
    EXPECT_TRUE(DeleteFileIfPresent(folder.File("a.wav")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.wav")));
    // Nothing to delete counts as success, for an empty path as well as a file that never existed.
    EXPECT_TRUE(DeleteFileIfPresent(""));
    EXPECT_TRUE(DeleteFileIfPresent(folder.File("never.wav")));
}

struct FormatCase {
    float Seconds;
    const char* Text;
};

TEST(FormatSeconds, Table) {
    // Rounding to hundredths comes before the split into minutes: 59.999 becomes 60.00 and so
    // 01:00, while 59.994 stays 59.99. Hundredths appear only when they are not zero, and hours
    // only from 3600 up: 3725 is 1 hour, 2 minutes and 5 seconds.
    const FormatCase cases[] = {
        {0, "00"},          {5, "05"},           {5.5f, "05.50"},   {65.25f, "01:05.25"},
        {59.999f, "01:00"}, {59.994f, "59.99"},  {60, "01:00"},     {3725, "1:02:05"},
        {3600, "1:00:00"},  {36000, "10:00:00"}, {0.125f, "00.12"}, {119.5f, "01:59.50"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(FormatSeconds(c.Seconds), c.Text) << c.Seconds;
}

TEST(FormatSeconds, NotANumberGivesError) {
    EXPECT_EQ(FormatSeconds(std::numeric_limits<float>::infinity()), "Error");
}

TEST(OpenWithShell, HandsTargetToDesktopAndShowsFailure) {
    RecordingShell shell;
    ScriptedDialogs dialogs;
    OpenWithShell("mailto:someone@example.com");
    shell.Fail = true;
    // Expected only now, so a message box from the first, successful call would not be accounted
    // for.
    dialogs.ExpectMsgBox("No program for http://example.com");
    OpenWithShell("http://example.com");
    EXPECT_EQ(shell.Opened, (std::vector<std::string>{"mailto:someone@example.com", "http://example.com"}));
}

TEST(ShowHelpTopic, AsksForTopicInBoundHelpFolderUntilClosing) {
    RecordingHelp help;
    HelpFile = "/opt/zubi/QuorvelZubiComposer.help/";
    ShowHelpTopic(420);
    EXPECT_EQ(help.Folder, HelpFile);
    // With no help folder bound, the next request must be dropped, which is why topic 200 is
    // absent from the list below.
    HelpFile.clear();
    ShowHelpTopic(200);
    EXPECT_EQ(help.Topics, (std::vector<int32_t>{420}));
    ResetStartup();
}

TEST(LoadItemPicture, MissingOrUndecodableFileGivesBlank) {
    TestFolder folder;
    folder.Write("broken.bmp", "not a picture");
    EXPECT_EQ(LoadItemPicture(folder.File("missing.bmp")), BlankPicture());
    EXPECT_EQ(LoadItemPicture(folder.File("broken.bmp")), BlankPicture());
    EXPECT_EQ(LoadItemPicture("  "), BlankPicture());
}

// A picture of another size is cut to the item's 32x32 from its top-left corner and padded with white.
TEST(LoadItemPicture, OtherSizesAreCutAndPaddedOnWhite) {
    struct TallPictureReader : platform::PictureFileReader {
        // Four wide and 40 high, so one picture tests both padding to the right and cutting at the
        // bottom.
        std::optional<Picture> Read(const std::string&) override { return Picture::Filled(4, 40, 0x010203); }
        StandIn<platform::PictureFileReader> standIn{this, platform::PictureReader,
                                                     platform::SetPictureReader};
    } reader;
    TestFolder folder;
    folder.Write("tall.gif", "decoded by the stand-in");
    const Picture item = LoadItemPicture(folder.File("tall.gif"));
    ASSERT_EQ(item.Width, 32);
    ASSERT_EQ(item.Height, 32);
    // Column 3 is the last one of the picture and row 31 the last one kept; column 4 is already
    // padding.
    EXPECT_EQ(item.At(3, 31), 0x010203u);
    EXPECT_EQ(item.At(4, 0), 0xFFFFFFu);
}

TEST(ShowHint, GoesToInstalledTarget) {
    std::string shown = "unset";
    SetHintTarget([&](const std::string& text) { shown = text; });
    ShowHint("Paint on the track");
    EXPECT_EQ(shown, "Paint on the track");
    ShowHint("");
    EXPECT_EQ(shown, "");
    // The target holds a reference to the local string, so it must be removed before the test
    // ends. Later hints are then dropped.
    SetHintTarget(nullptr);
    ShowHint("dropped");
    EXPECT_EQ(shown, "");
}

}  // namespace
