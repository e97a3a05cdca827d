#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "RenderGuards.h"
#include "StepWave.h"
#include "sound/RenderCancel.h"
#include "sound/SongRender.h"
#include "sound/StepSounds.h"
#include "sound/TrackWalk.h"

namespace {
constexpr int32_t STEPS = 6;
}  // namespace

// One track of deep steps, each with a sound of its own, so the render makes several long sounds and a
// long mix; the child presses Stop at a chosen pulse of the busy indicator.
class StoppedRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        GiveBeat(1, "deep", Constant(4410, 3000, 2));
        std::vector<StepValues> steps;
        for (int32_t s = 1; s <= STEPS; ++s) steps.push_back({1, -24, 10 * s, 0});
        GiveStar(1, steps);
        Paint(1, 1, STEPS);
        pulses = 0;
    }

    void Pulse() override {
        if (++pulses == stopAt) CancelRender();
    }

    // Every step sound kept for the next render is the whole sound of its step.
    static void ExpectOnlyWholeStepSounds() {
        const WaveBuffer beat = ReadBeatForRender(BeatWavePath("deep"));
        for (int32_t s = 1; s <= STEPS; ++s) {
            const StarStep& step = CurrentSong.Tracks[1].Star.Steps[s];
            if (!step.WaveReady) continue;
            const WaveBuffer whole = MakeStepWave(step, beat);
            EXPECT_EQ(step.Wave.Length, whole.Length) << "step " << s;
            EXPECT_TRUE(step.Wave.LeftData == whole.LeftData && step.Wave.RightData == whole.RightData)
                << "step " << s;
        }
    }

    static int32_t ReadySteps() {
        int32_t ready = 0;
        for (int32_t s = 1; s <= STEPS; ++s) ready += CurrentSong.Tracks[1].Star.Steps[s].WaveReady ? 1 : 0;
        return ready;
    }

    int pulses = 0;
    int stopAt = 0;
};

TEST_F(StoppedRender, StopAtAnyPulseLeavesNoSongAndTheNextRenderMakesTheWholeSong) {
    const WorkersGuard oneWorker(1);
    RenderSong();
    ASSERT_TRUE(CurrentSong.SongWaveValid);
    const WaveBuffer whole = CurrentSong.SongWave;
    const int fullRenderPulses = pulses;
    ASSERT_GT(fullRenderPulses, STEPS);

    struct Case {
        const char* what;
        int workers;
        int stopAt;
    };
    const Case cases[] = {{"first pulse", 1, 1},
                          {"middle pulse", 1, fullRenderPulses / 2},
                          {"last pulse", 1, fullRenderPulses},
                          {"first pulse, several workers", 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const WorkersGuard workers(c.workers);
        stopAt = c.stopAt;
        RenderSong();
        EXPECT_FALSE(CurrentSong.SongWaveValid);
        EXPECT_EQ(CurrentSong.SongWave.Length, 0);
        EXPECT_EQ(busyShown, busyHidden);
        // The first pulse comes before any deep sound is made, so none is kept.
        if (c.stopAt == 1) {
            EXPECT_EQ(ReadySteps(), 0);
        }
        ExpectOnlyWholeStepSounds();

        stopAt = 0;
        RenderSong();
        EXPECT_TRUE(CurrentSong.SongWaveValid);
        EXPECT_EQ(CurrentSong.SongWave.Length, whole.Length);
        EXPECT_TRUE(CurrentSong.SongWave.LeftData == whole.LeftData &&
                    CurrentSong.SongWave.RightData == whole.RightData);
    }
}

// A stop pressed while no render runs is not kept for the next one.
TEST_F(StoppedRender, StopOutsideARenderIsForgotten) {
    CancelRender();
    RenderSong();
    EXPECT_TRUE(CurrentSong.SongWaveValid);
    EXPECT_GT(CurrentSong.SongWave.Length, 0);
}
