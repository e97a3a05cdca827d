/*
 * Checks how painted cells become the sound of a whole track, for music tracks that walk the steps
 * of a star and for recorded tracks that repeat a recording. The tests paint cells in the shared
 * CurrentSong, call RenderTrack or RenderRecordTrack and read RenderedWave, FirstCell and
 * RenderedValid back from the track. Short clicks serve as beats and recordings, so Sounding can
 * tell where a sound starts and how loud it is. A track whose RenderedValid is set is left as it
 * is, so a test that renders one again must clear the flag or call SetUp first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderFixture.h"
#include "core/Startup.h"
#include "sound/RenderTiming.h"
#include "sound/TrackRender.h"

namespace {
using Placements = std::vector<std::pair<int32_t, int16_t>>;

// Where a click placed on cell `cells` after the first painted one sounds, at tempo 320.
int32_t ClickFrame(int32_t cells) { return CellStartFrame(cells, CellDuration(320)) + 1; }
}  // namespace

class MusicTrackRender : public RenderFixture {
protected:
    // A 4-step star whose step k sounds the click at k x 10 % volume, on track 1.
    void SetUp() override {
        RenderFixture::SetUp();
        GiveBeat(1, "click", Click(10, 10000));
        GiveStar(1, {{1, 0, 10, 0}, {1, 0, 20, 0}, {1, 0, 30, 0}, {1, 0, 40, 0}});
    }

    const TrackInfo& Track() const { return CurrentSong.Tracks[1]; }
};

// Positions count from the first painted cell, not from the start of the song: with runs 5-8 and
// 20-21, cell 20 lies 15 cells in. A new run begins again at step 1, while a run of six cells
// wraps round the four steps and plays steps 1 and 2 again.
TEST_F(MusicTrackRender, PaintedRunsWalkTheStepsFromTheFirst) {
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> runs;
        int32_t firstCell;
        Placements placed;
    };
    const Case cases[] = {
        {{{5, 8}, {20, 21}},
         5,
         {{ClickFrame(0), 1000},
          {ClickFrame(1), 2000},
          {ClickFrame(2), 3000},
          {ClickFrame(3), 4000},
          {ClickFrame(15), 1000},
          {ClickFrame(16), 2000}}},
        {{{1, 6}},
         1,
         {{ClickFrame(0), 1000},
          {ClickFrame(1), 2000},
          {ClickFrame(2), 3000},
          {ClickFrame(3), 4000},
          {ClickFrame(4), 1000},
          {ClickFrame(5), 2000}}},
    };
    for (const Case& c : cases) {
        // The expected values need a clean song: paint left from the first case would add sounds
        // to the second, and a valid rendered sound would not be made again.
        SetUp();
        for (const auto& [first, last] : c.runs) Paint(1, first, last);
        RenderTrack(1);
        EXPECT_TRUE(Track().RenderedValid);
        EXPECT_EQ(Track().FirstCell, c.firstCell);
        EXPECT_EQ(Sounding(Track().RenderedWave), c.placed);
        // The click is ten frames long, so the sound ends nine frames after the last click starts.
        EXPECT_EQ(Track().RenderedWave.Length, c.placed.back().first + 9);
    }
}

// Cells 1 to 3 take steps 1 to 3, and step 2 makes no sound but uses up its cell, so cell 3 plays
// at 3000. Erasing cell 4 splits the run, so cell 5 starts again with step 1 at 1000 and cell 6
// falls on the silent step 2.
TEST_F(MusicTrackRender, ErasedCellRestartsTheWalkAndSilentStepsStillCount) {
    CurrentSong.Tracks[1].Star.Steps[2].OnPos = 0;
    Paint(1, 1, 6);
    Paint(1, 4, 4, CELL_ERASER);
    RenderTrack(1);
    EXPECT_EQ(Sounding(Track().RenderedWave),
              (Placements{{ClickFrame(0), 1000}, {ClickFrame(2), 3000}, {ClickFrame(4), 1000}}));
}

// FirstCell follows the paint, not the sound, so it is 7 even though nothing is heard.
TEST_F(MusicTrackRender, CellsOnSilentStepsOnlyGiveAnEmptySound) {
    for (int32_t s = 1; s <= 4; ++s) CurrentSong.Tracks[1].Star.Steps[s].OnPos = 0;
    Paint(1, 7, 9);
    RenderTrack(1);
    EXPECT_EQ(Track().RenderedWave.Length, 0);
    EXPECT_EQ(Track().FirstCell, 7);
    EXPECT_TRUE(Track().RenderedValid);
}

// Cell 13 lies ten cells after cell 3: 10 x 8268.75 = 82687.5, rounded half to even to 82688. Its
// three seconds of beat, 132300 frames, run on past the last painted cell and aren't cut there.
TEST_F(MusicTrackRender, SoundEndsWithTheLatestStepSound) {
    GiveBeat(1, "long", Constant(3 * 44100, 100, 1));
    GiveStar(1, std::vector<StepValues>(16, {1, 0, 100, 0}));
    Paint(1, 3, 13);
    RenderTrack(1);
    EXPECT_EQ(Track().RenderedWave.Length, 82688 + 132300);
}

// At tempo 160 a cell lasts 16537.5 frames. Cell 5 is three cells after cell 2: 49612.5 rounds to
// the even 49612, so the click is on frame 49613. Adding up cells already rounded to 16538 would
// give 49614 instead, so the rounding must come after the multiplication.
TEST_F(MusicTrackRender, SlowTempoPlacesCellsByTheHalfEvenRule) {
    CurrentSong.Tempo = 160;
    Paint(1, 2, 2);
    Paint(1, 5, 5);
    RenderTrack(1);
    EXPECT_EQ(Sounding(Track().RenderedWave), (Placements{{1, 1000}, {49613, 1000}}));
}

// The second cell starts about frame 8269, so frame 5000 holds one sound and keeps its 20000,
// while frame 9000 holds two. Their sum of 40000 is cut to 0.85 x 32767, rounded to 27852; on the
// negative side 0.85 x -32768 gives -27853.
TEST_F(MusicTrackRender, OverlapIsClampedAtEightyFivePercent) {
    for (const int16_t loud : {int16_t{20000}, int16_t{-20000}}) {
        CurrentSong.Tracks[1].RenderedValid = false;
        GiveBeat(1, "loud", Constant(20000, loud, 2));
        GiveStar(1, {{1, 0, 100, 0}});
        Paint(1, 1, 2);
        RenderTrack(1);
        EXPECT_EQ(Track().RenderedWave.LeftData[5000], loud);
        EXPECT_EQ(Track().RenderedWave.RightData[9000], loud > 0 ? 27852 : -27853);
    }
}

// Unlike the star preview, a track without its beat file is silent and plays no default sound. The
// last name leads back to the existing click by way of the parent folder and must still give
// nothing. FirstCell keeps its old 33 because the paint isn't evaluated.
TEST_F(MusicTrackRender, MissingBeatFileGivesEmptySoundAndKeepsFirstCell) {
    for (const std::string& name : {std::string(), std::string("gone"), std::string("../Beats/click")}) {
        CurrentSong.Tracks[1].RenderedValid = false;
        CurrentSong.Tracks[1].Beat.Name = name;
        CurrentSong.Tracks[1].FirstCell = 33;
        Paint(1, 2, 3);
        RenderTrack(1);
        EXPECT_EQ(Track().RenderedWave, EmptyWave()) << "beat \"" << name << "\"";
        EXPECT_EQ(Track().FirstCell, 33);
        EXPECT_TRUE(Track().RenderedValid);
    }
}

TEST_F(MusicTrackRender, BeatFileIsFoundWhateverTheCaseOnDisk) {
    std::filesystem::rename(BeatFolder + "click.wav", BeatFolder + "Click.WAV");
    Paint(1, 1, 1);
    RenderTrack(1);
    EXPECT_EQ(Sounding(Track().RenderedWave), (Placements{{1, 1000}}));
}

TEST_F(MusicTrackRender, FailuresGiveAnEmptyCurrentSoundWithoutMessage) {
    // The damage is done after painting because cell 640 must exist when it is painted. Cutting
    // Cells to 100 then leaves fewer cells than the song claims, just as 9 steps are more than the
    // star holds.
    const auto damage = [](int variant) {
        TrackInfo& track = CurrentSong.Tracks[1];
        switch (variant) {
            case 0:
                track.Star.NumberOfSteps = 9;
                break;
            case 1:
                track.Cells.resize(100);
                break;
            case 2:
                CurrentSong.Tempo = 0;
                break;
            case 3:
                CurrentSong.Tempo = 1;
                break;  // cell 640 would start hours into the sound
            default:
                CurrentSong.Tempo = -320;
                break;
        }
    };
    for (int variant = 0; variant < 5; ++variant) {
        SetUp();
        Paint(1, 1, 1);
        Paint(1, 640, 640);
        damage(variant);
        RenderTrack(1);
        EXPECT_EQ(Track().RenderedWave, EmptyWave()) << "damage " << variant;
        EXPECT_TRUE(Track().RenderedValid);
    }
    EXPECT_TRUE(dialogs.Asked().empty());
}

// The fixture's song has tracks 1 and 2 only; an untouched busy indicator shows that the call
// returned before any rendering began.
TEST_F(MusicTrackRender, NumberNamingNoTrackDoesNothing) {
    for (const int32_t track : {0, 3, -1}) RenderTrack(track);
    EXPECT_EQ(busyShown, 0);
}

class RecordTrackRender : public RenderFixture {
protected:
    const TrackInfo& Track() const { return CurrentSong.Tracks[2]; }
    // The start frames and lengths of the pieces, told apart by the click at each piece's start.
    Placements Render(int32_t recordingFrames) {
        // A click at the start of the recording marks the start of each copy, so the result lists
        // one entry for each piece. The track must be painted before this call, and RenderedValid
        // must be cleared if it was rendered before.
        GiveRecording(2, Click(recordingFrames, 1000));
        RenderRecordTrack(2);
        return Sounding(Track().RenderedWave);
    }
};

// 33075 frames are exactly four cells, so the eight painted cells, 66150 frames, hold two whole
// copies with no gap.
TEST_F(RecordTrackRender, RunRepeatsTheWholeRecordingWhenItFits) {
    Paint(2, 3, 10);
    EXPECT_EQ(Render(33075), (Placements{{1, 1000}, {33076, 1000}}));
    EXPECT_EQ(Track().RenderedWave.Length, 66150);
    EXPECT_EQ(Track().FirstCell, 3);
}

// 44100 frames need 5.33 cells, so a copy takes up six and the next starts on a cell boundary: 6 x
// 8268.75 = 49612.5 rounds to 49612, heard on frame 49613. In a run of 14 cells the third copy
// starts 12 cells in, at 99225, and is cut to the two cells left, 16538 frames. The 14-cell song
// checks that a run ending on the song's last cell gives the same result.
TEST_F(RecordTrackRender, RestOfARunPlaysACutCopy) {
    struct Case {
        int32_t numCells;
        std::vector<std::pair<int32_t, int32_t>> runs;
        Placements placed;
        int32_t length;
    };
    const Case cases[] = {
        {640, {{1, 14}}, {{1, 1000}, {49613, 1000}, {99226, 1000}}, 99225 + 16538},
        {14, {{1, 14}}, {{1, 1000}, {49613, 1000}, {99226, 1000}}, 99225 + 16538},
        {640, {{1, 3}}, {{1, 1000}}, 24806},
        {640, {{1, 3}, {5, 7}}, {{1, 1000}, {33076, 1000}}, 33075 + 24806},
    };
    for (const Case& c : cases) {
        CurrentSong.NumCells = c.numCells;
        CurrentSong.Tracks[2].Cells.assign(static_cast<size_t>(c.numCells) + 1, CELL_EMPTY);
        CurrentSong.Tracks[2].RenderedValid = false;
        for (const auto& [first, last] : c.runs) Paint(2, first, last);
        EXPECT_EQ(Render(44100), c.placed) << c.numCells << " cells";
        EXPECT_EQ(Track().RenderedWave.Length, c.length) << c.numCells << " cells";
    }
}

// Cells 1-2 and 4-5 each get a copy cut to two cells, 16538 frames. The second starts three cells
// in, 24806.25 rounded to 24806, and plays the recording from its beginning instead of carrying
// on.
TEST_F(RecordTrackRender, ErasedCellEndsAPiece) {
    Paint(2, 1, 5);
    Paint(2, 3, 3, CELL_ERASER);
    EXPECT_EQ(Render(44100), (Placements{{1, 1000}, {24807, 1000}}));
    EXPECT_EQ(Track().RenderedWave.Length, 24806 + 16538);
}

// The two empty results treat FirstCell differently: without a recording the old 12 stays, while a
// recording with no painted cell sets it to 0.
TEST_F(RecordTrackRender, NoRecordingOrNoPaintGivesAnEmptySound) {
    CurrentSong.Tracks[2].FirstCell = 12;
    CurrentSong.Tracks[2].Kind = TRACK_RECORDED;
    Paint(2, 1, 1);
    RenderRecordTrack(2);
    EXPECT_EQ(Track().RenderedWave, EmptyWave());
    EXPECT_EQ(Track().FirstCell, 12);

    Paint(2, 1, 1, CELL_ERASER);
    CurrentSong.Tracks[2].RenderedValid = false;
    EXPECT_TRUE(Render(100).empty());
    EXPECT_EQ(Track().FirstCell, 0);
    EXPECT_TRUE(Track().RenderedValid);
}

// The 85 % limit holds for a single copy too, not just where sounds overlap.
TEST_F(RecordTrackRender, LoudRecordingIsClampedAtEightyFivePercent) {
    GiveRecording(2, Constant(100, 32767, 2));
    CurrentSong.Tracks[2].Beat.Wave.Edit().RightData[50] = -32768;
    Paint(2, 1, 1);
    RenderRecordTrack(2);
    EXPECT_EQ(Track().RenderedWave.LeftData[50], 27852);
    EXPECT_EQ(Track().RenderedWave.RightData[50], -27853);
}

TEST_F(RecordTrackRender, DamagedRecordingGivesAnEmptyCurrentSound) {
    Paint(2, 1, 1);
    GiveRecording(2, Click(100, 1000));
    // Length still says 100 frames while LeftData holds 50 elements, so the renderer has to notice
    // the mismatch before it copies.
    CurrentSong.Tracks[2].Beat.Wave.Edit().LeftData.resize(50);
    RenderRecordTrack(2);
    EXPECT_EQ(Track().RenderedWave, EmptyWave());
    EXPECT_TRUE(Track().RenderedValid);
}

// Track 1 is a music track, track 2 a recorded one; each renderer keeps a current sound as it is.
class TrackRenderCache : public RenderFixture {};

// The second Paint changes the cells but leaves RenderedValid set, so the old sound must come
// back. Code that edits a track therefore has to clear the flag itself. The busy indicator is
// shown once for each renderer, two times in all.
TEST_F(TrackRenderCache, CurrentSoundIsNotRenderedAgain) {
    GiveBeat(1, "click", Click(10, 10000));
    GiveStar(1, {{1, 0, 100, 0}});
    GiveRecording(2, Click(100, 1000));
    for (const auto& [track, render] : {std::pair{1, &RenderTrack}, std::pair{2, &RenderRecordTrack}}) {
        Paint(track, 1, 1);
        render(track);
        const WaveBuffer first = CurrentSong.Tracks[track].RenderedWave;
        Paint(track, 2, 9);
        render(track);
        EXPECT_EQ(CurrentSong.Tracks[track].RenderedWave, first) << "track " << track;
    }
    EXPECT_EQ(busyShown, 2);
}
