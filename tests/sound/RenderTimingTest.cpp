/*
 * Checks how a number of cells becomes a frame number and which lengths are refused, at 44100
 * frames a second.
 */
#include <gtest/gtest.h>

#include "platform/RunTimeError.h"
#include "sound/RenderTiming.h"

TEST(RenderTiming, CellStartsRoundHalvesToEven) {
    struct Case {
        int32_t tempo;
        int64_t cells;
        int32_t frame;
    };
    // A cell lasts 60 / tempo seconds, 8268.75 frames at 320. Two cells make 16537.5, which goes
    // up to 16538; six make 49612.5, which goes down to 49612.
    for (const Case& c :
         {Case{320, 0, 0}, Case{320, 1, 8269}, Case{320, 2, 16538}, Case{320, 3, 24806}, Case{320, 6, 49612},
          Case{320, 8, 66150}, Case{320, 10, 82688}, Case{160, 3, 49612}, Case{320, 16, 132300}}) {
        EXPECT_EQ(CellStartFrame(c.cells, CellDuration(c.tempo)), c.frame)
            << c.cells << " cells at " << c.tempo;
    }
}

TEST(RenderTiming, UnreachableFramesAreFailures) {
    struct Case {
        int32_t tempo;
        int64_t cells;
    };
    // Tempo 0 fails even for cell 0, and 21 cells at tempo 1 last 21 minutes.
    for (const Case& c : {Case{0, 0}, Case{0, 3}, Case{-320, 3}, Case{1, 21}, Case{320, int64_t{1} << 40}}) {
        EXPECT_THROW(CellStartFrame(c.cells, CellDuration(c.tempo)), RunTimeError)
            << c.cells << " cells at " << c.tempo;
    }
    EXPECT_EQ(CellStartFrame(20, CellDuration(1)), 20 * 60 * 44100);
}

TEST(RenderTiming, SoundLengthsBeyondTwentyMinutesAreRefused) {
    EXPECT_NO_THROW(CheckRenderFrames(0));
    EXPECT_NO_THROW(CheckRenderFrames(MAX_RENDER_SECONDS * 44100));
    EXPECT_THROW(CheckRenderFrames(MAX_RENDER_SECONDS * 44100 + 1), RunTimeError);
    EXPECT_THROW(CheckRenderFrames(-1), RunTimeError);
}
