/*
 * Checks how NewSong and InitTrack set up the global song, and that a copied track is independent
 * of its original. Tracks, cells and steps are numbered from 1, so each list has one more entry
 * than its count. The song is shared state, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptedDialogs.h"
#include "core/Helpers.h"
#include "core/SongModel.h"

namespace {

class SongModelTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSongModel(); }
    void TearDown() override { ResetSongModel(); }
};

TEST_F(SongModelTest, NewSongHasTwoEmptyMusicTracks) {
    NewSong();
    EXPECT_EQ(CurrentSong.Title, "New song");
    EXPECT_EQ(CurrentSong.CreatedBy, "Your name here");
    EXPECT_EQ(CurrentSong.NumTracks, 2);
    EXPECT_EQ(CurrentSong.NumCells, 640);
    EXPECT_EQ(CurrentSong.Tempo, 320);
    // Two tracks plus the unused entry 0; likewise 640 cells need 641 entries and 16 steps need
    // 17.
    ASSERT_EQ(CurrentSong.Tracks.size(), 3u);
    for (int t = 1; t <= 2; ++t) {
        const TrackInfo& track = CurrentSong.Tracks[t];
        EXPECT_EQ(track.Kind, TRACK_MUSIC);
        ASSERT_EQ(track.Cells.size(), 641u);
        EXPECT_EQ(std::count(track.Cells.begin(), track.Cells.end(), CELL_EMPTY), 641);
        EXPECT_EQ(track.Star.NumberOfSteps, 16);
        ASSERT_EQ(track.Star.Steps.size(), 17u);
        EXPECT_EQ(track.Star.Steps[16].Volume, 0);
        EXPECT_EQ(track.Star.Steps[16].OnPos, 0);
        EXPECT_EQ(track.Star.Steps[16].Wave, EmptyWave());
        EXPECT_EQ(track.Beat.Picture, BlankPicture());
        EXPECT_EQ(track.Beat.Picture->At(0, 0), 0xE7E7FAu);
        EXPECT_EQ(track.Beat.Name, "");
        EXPECT_FALSE(track.RenderedValid);
    }
}

TEST_F(SongModelTest, NewSongDropsRenderedSongAndOldTracks) {
    NewSong();
    CurrentSong.SongWaveValid = true;
    CurrentSong.Tracks[1].Kind = TRACK_RECORDED;
    CurrentSong.Tracks[1].Beat.Loaded = true;
    // The file name and the modified flag are not part of what NewSong clears, so a caller that
    // needs them reset must do it itself.
    SongFileName = "kept";
    SongModified = true;
    NewSong();
    EXPECT_FALSE(CurrentSong.SongWaveValid);
    EXPECT_EQ(CurrentSong.Tracks[1].Kind, TRACK_MUSIC);
    EXPECT_FALSE(CurrentSong.Tracks[1].Beat.Loaded);
    EXPECT_EQ(SongFileName, "kept");
    EXPECT_TRUE(SongModified);
}

TEST_F(SongModelTest, InitTrackOutsideSongIsRefusedAndChangesNothing) {
    NewSong();
    CurrentSong.Tracks[1].Cells[5] = CELL_BRUSH;
    // A full copy, so the cells can be compared after both refused calls.
    const SongInfo before = CurrentSong;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("Track number Invalid");
    dialogs.ExpectMsgBox("Track number Invalid");
    InitTrack(0);
    // With two tracks the valid numbers are 1 and 2, so 0 and 3 test both sides of the range.
    InitTrack(3);
    EXPECT_EQ(CurrentSong.Tracks[1].Cells, before.Tracks[1].Cells);
    EXPECT_EQ(CurrentSong.NumTracks, 2);
}

TEST_F(SongModelTest, InitTrackKeepsKindAndLeavesRecordingUnheard) {
    NewSong();
    TrackInfo& track = CurrentSong.Tracks[2];
    track.Kind = TRACK_RECORDED;
    track.Beat.Loaded = true;
    track.Star.Name = "spin";
    track.FirstCell = 7;
    track.RenderedValid = true;
    track.Star.Steps[3].WaveReady = true;
    track.Cells[9] = CELL_ERASER;
    // Clears the cells, the beat's sound and the marks for finished rendering, but keeps the kind,
    // the star's name, the first cell and the beat's Loaded flag. Loaded may thus be true while
    // the sound has length 0.
    InitTrack(2);
    EXPECT_EQ(track.Kind, TRACK_RECORDED);
    EXPECT_TRUE(track.Beat.Loaded);
    EXPECT_EQ(track.Star.Name, "spin");
    EXPECT_EQ(track.FirstCell, 7);
    EXPECT_FALSE(track.RenderedValid);
    EXPECT_FALSE(track.Star.Steps[3].WaveReady);
    EXPECT_EQ(track.Cells[9], CELL_EMPTY);
    EXPECT_EQ(track.Beat.Wave->Length, 0);
}

// A copy shares its beat's sound and picture until it changes them; a change reaches no other track.
TEST_F(SongModelTest, ChangingACopiedTrackLeavesTheOriginal) {
    NewSong();
    TrackInfo& original = CurrentSong.Tracks[1];
    // Entry 0 is unused, so two samples take three entries and Length is 2.
    original.Beat.Wave.Edit().LeftData = {0, 5, 6};
    original.Beat.Wave.Edit().Length = 2;
    TrackInfo copy = original;
    EXPECT_TRUE(copy.Beat.Wave.SharesWith(original.Beat.Wave));
    copy.Cells[1] = CELL_BRUSH;
    // Edit gives the copy its own sound before the change, so the original still holds 5 at this
    // place. Writing without that separation would alter both tracks.
    copy.Beat.Wave.Edit().LeftData[1] = 99;
    copy.Star.Steps[1].PitchShift = 12;
    copy.Beat.Picture.Edit().Set(0, 0, 0);
    EXPECT_EQ(original.Cells[1], CELL_EMPTY);
    EXPECT_EQ(original.Beat.Wave->LeftData[1], 5);
    EXPECT_EQ(original.Star.Steps[1].PitchShift, 0);
    // The picture separates in the same way, independently of the sound.
    EXPECT_EQ(original.Beat.Picture, BlankPicture());
    EXPECT_FALSE(copy.Beat.Wave.SharesWith(original.Beat.Wave));
}

}  // namespace
