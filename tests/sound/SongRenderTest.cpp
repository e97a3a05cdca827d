/*
 * Renders whole songs and checks where each track's sound lands, which tracks take part, what is
 * cached and what a failure leaves behind. The tests paint cells, call RenderSong and then read
 * CurrentSong and SongStartCell. Short clicks serve as sounds, so Sounding can list the exact
 * frame and value at which each track starts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderFixture.h"
#include "core/Startup.h"
#include "sound/SongRender.h"

namespace {
using Placements = std::vector<std::pair<int32_t, int16_t>>;
}  // namespace

// Tracks 1 and 2 are music tracks with one-step stars on clicks of 1000 and 2000; track 3 is a recorded
// track whose recording starts with a click of 3000.
class SongRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        CurrentSong.NumTracks = 3;
        // Tracks count from 1, so three tracks need four elements.
        CurrentSong.Tracks.resize(4);
        InitTrack(3);
        GiveBeat(1, "one", Click(10, 1000));
        GiveBeat(2, "two", Click(10, 2000));
        GiveStar(1, {{1, 0, 100, 0}});
        GiveStar(2, {{1, 0, 100, 0}});
        GiveRecording(3, Click(100, 3000));
    }

    static const WaveBuffer& Song() { return CurrentSong.SongWave; }
};

TEST_F(SongRender, SongStartsAtTheEarliestPaintedCell) {
    struct Case {
        int32_t music1;
        int32_t music2;
        int32_t recorded;
        int32_t startCell;
        Placements placed;
    };
    // The song begins at its earliest painted cell, which becomes frame 1. With cells 10 and 4,
    // the first track comes six cells later: 6 * 8268.75 = 49612.5 frames, rounded to 49612, so
    // its click is at frame 49613.
    const Case cases[] = {
        {10, 4, 0, 4, {{1, 2000}, {49613, 1000}}},
        {10, 0, 2, 2, {{1, 3000}, {66151, 1000}}},
        {0, 0, 300, 300, {{1, 3000}}},
        {5, 0, 0, 5, {{1, 1000}}},
    };
    for (const Case& c : cases) {
        // Run again for each case, to drop the paint and the finished song of the case before.
        SetUp();
        if (c.music1 > 0) Paint(1, c.music1, c.music1);
        if (c.music2 > 0) Paint(2, c.music2, c.music2);
        if (c.recorded > 0) Paint(3, c.recorded, c.recorded);
        RenderSong();
        EXPECT_TRUE(CurrentSong.SongWaveValid);
        EXPECT_EQ(SongStartCell, c.startCell);
        EXPECT_EQ(Sounding(Song()), c.placed) << "start cell " << c.startCell;
    }
}

TEST_F(SongRender, NothingToPlayGivesAnEmptySong) {
    CurrentSong.Tracks[1].Beat.Name = "";
    Paint(1, 3, 3);
    CurrentSong.Tracks[3].Beat.Loaded = false;
    Paint(3, 3, 3);
    RenderSong();
    // An empty song still counts as rendered, and -1 stands for having no start cell.
    EXPECT_EQ(Song(), EmptyWave());
    EXPECT_EQ(SongStartCell, -1);
    EXPECT_TRUE(CurrentSong.SongWaveValid);
}

TEST_F(SongRender, TracksOnSilentStepsTakePartWithoutSound) {
    CurrentSong.Tracks[1].Star.Steps[1].OnPos = 0;
    CurrentSong.Tracks[2].Star.Steps[1].OnPos = 0;
    Paint(1, 9, 9);
    Paint(2, 6, 6);
    RenderSong();
    EXPECT_EQ(Song(), EmptyWave());
    // Cell 6 counts as the start although nothing sounds there.
    EXPECT_EQ(SongStartCell, 6);
}

TEST_F(SongRender, TrackWithoutItsBeatFileKeepsOutButGetsItsFirstCell) {
    std::filesystem::remove(BeatFolder + "one.wav");
    Paint(1, 3, 3);
    Paint(2, 7, 7);
    RenderSong();
    EXPECT_EQ(CurrentSong.Tracks[1].FirstCell, 3);
    EXPECT_EQ(SongStartCell, 7);
    EXPECT_EQ(Sounding(Song()), (Placements{{1, 2000}}));
}

TEST_F(SongRender, RecordedTrackWithoutPaintKeepsOut) {
    Paint(1, 8, 8);
    RenderSong();
    EXPECT_EQ(SongStartCell, 8);
    EXPECT_EQ(CurrentSong.Tracks[3].FirstCell, 0);
    EXPECT_TRUE(CurrentSong.Tracks[3].RenderedValid);
}

TEST_F(SongRender, MusicIsClampedOnlyAtFullScale) {
    GiveBeat(1, "one", Constant(100, 20000, 2));
    GiveBeat(2, "two", Constant(100, 20000, 1));
    Paint(1, 1, 1);
    Paint(2, 1, 1);
    RenderSong();
    // The sum of 40000 is cut to 32767, not to a lower ceiling.
    EXPECT_EQ(Song().LeftData[50], 32767);
    EXPECT_EQ(Song().RightData[50], 32767);
}

TEST_F(SongRender, FillsStepCachesButLeavesTrackSoundsAlone) {
    Paint(1, 1, 1);
    // A marker sound: if rendering the song wrote to the track's own sound, the comparison below
    // would notice.
    CurrentSong.Tracks[1].RenderedWave = Click(3, 7);
    RenderSong();
    EXPECT_TRUE(CurrentSong.Tracks[1].Star.Steps[1].WaveReady);
    EXPECT_EQ(CurrentSong.Tracks[1].RenderedWave, Click(3, 7));
    EXPECT_FALSE(CurrentSong.Tracks[1].RenderedValid);

    // A copy, because Song() refers to the live song and would otherwise be compared with itself.
    const WaveBuffer first = Song();
    // Painting does not clear SongWaveValid, so the second call keeps the finished song and the
    // new paint has no effect.
    Paint(2, 1, 1);
    RenderSong();
    EXPECT_EQ(Song(), first);
    EXPECT_EQ(busyShown, 2);  // the song and the recorded track inside it, once each
}

TEST_F(SongRender, FailureGivesAnEmptyCurrentSong) {
    Paint(1, 2, 2);
    Paint(2, 600, 600);
    // At tempo 2 a cell lasts 30 s, so the 598 cells between the two tracks take almost five
    // hours.
    CurrentSong.Tempo = 2;  // cell 600 would start hours into the song
    RenderSong();
    EXPECT_EQ(Song(), EmptyWave());
    EXPECT_TRUE(CurrentSong.SongWaveValid);
    EXPECT_EQ(SongStartCell, 2);
    EXPECT_TRUE(dialogs.Asked().empty());
}
