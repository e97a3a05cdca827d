/*
 * Runs the song rendering tool as a child process and checks the song it saves. The test puts a
 * sound and a picture into the beat library, saves a song with embedding switched off, lets the
 * tool load and resave it, then loads the result here and looks at the beat's picture. The song
 * passes between the two processes as files, so both must exist in the test folder at the right
 * moment.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "LibraryFolders.h"
#include "TestFolder.h"
#include "core/Helpers.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "platform/Process.h"
#include "songfile/OpenSaveClass.h"
#include "sound/WaveFile.h"

namespace {

// The three colour bytes differ, so swapped red and blue, which would give 0x40A020, fails the
// comparison.
constexpr uint32_t PICTURE_RGB = 0x20A040;

// The tool must read the library's item pictures as the program does: a song that only names its beat
// gets the beat's picture from the library, and saving it again embeds that picture, not a blank one.
TEST(RenderSongTool, ResavedSongKeepsLibraryPictures) {
    TestFolder folder;
    LibraryFolders library;
    ResetSongModel();
    WaveBuffer drum = EmptyWave();
    drum.Length = 441;
    // Samples count from 1, so 441 of them need 442 entries.
    drum.LeftData.assign(442, 1000);
    drum.RightData = drum.LeftData;
    ASSERT_TRUE(SaveWaveFile(drum, BeatFolder + "my.drum.wav"));
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(PICTURE_RGB));
    ASSERT_TRUE(picture.save(QString::fromStdString(BeatFolder + "my.drum.bmp")));

    NewSong();
    CurrentSong.Tracks[1].Beat.Name = "my.drum";
    CurrentSong.Tracks[1].Beat.Wave = drum;
    CurrentSong.Tracks[1].Beat.Loaded = true;
    CurrentSong.Tracks[1].Cells[3] = CELL_BRUSH;
    SaveBeatsFlag = false;
    OpenSaveClass().Save_Song(folder.File("named.QvSng"));

    platform::ChildProcess tool;
    ASSERT_TRUE(tool.Start(RENDER_SONG_TOOL, {folder.Path(), folder.File("named.QvSng"), "--resave",
                                              folder.File("again.QvSng")}));
    platform::ChildProcess::WaitResult ended = platform::ChildProcess::WaitResult::TimedOut;
    // A wait that times out is repeated up to 120 times; a tool that hangs then fails the
    // assertion below instead of blocking the test run.
    for (int waits = 0; waits < 120 && ended == platform::ChildProcess::WaitResult::TimedOut; ++waits) {
        ended = tool.Wait(1000);
    }
    ASSERT_EQ(ended, platform::ChildProcess::WaitResult::Ended);

    // With the model cleared first, the picture checked below can only come from the loaded file.
    ResetSongModel();
    ASSERT_TRUE(OpenSaveClass().Load_Song(folder.File("again.QvSng")));
    const Picture& kept = CurrentSong.Tracks[1].Beat.Picture;
    ASSERT_EQ(kept.Width, 32);
    EXPECT_NE(kept, BlankPicture());
    EXPECT_EQ(kept.At(0, 0) & 0xFFFFFF, PICTURE_RGB);
    EXPECT_EQ(kept.At(31, 31) & 0xFFFFFF, PICTURE_RGB);
    ResetSongModel();
}

}  // namespace
