/*
 * Checks how one step of a star becomes a sound and how the steps are laid out in the star's
 * preview. The MakeStepWave tests work on beats held in memory and pin down format, volume, side
 * and pitch one at a time. The StarPreview tests build a star with StarOf, put a beat file in the
 * fixture's folder and call RenderStarPreview, which leaves its results in the star: the step
 * waves, PreviewWave and PreviewValid. Expected positions follow from a cell of 8268.75 frames,
 * with frames counted from 1.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "StepWave.h"
#include "WaveTestData.h"
#include "core/Startup.h"
#include "platform/RunTimeError.h"
#include "sound/PitchShift.h"
#include "sound/StepSounds.h"

namespace {

// Steps are numbered from 1, so an unused element 0 goes in first and NumberOfSteps leaves it out
// of the count.
StarInfo StarOf(const std::vector<StarStep>& steps) {
    StarInfo star;
    star.NumberOfSteps = static_cast<int32_t>(steps.size());
    star.Steps.push_back(StarStep{});
    star.Steps.insert(star.Steps.end(), steps.begin(), steps.end());
    return star;
}

// OnPos 0 is what makes a step silent; its volume stays at 100, so silence can't come from the
// volume.
StarStep Silent() {
    StarStep step = OnStep(0, 100, 0);
    step.OnPos = 0;
    return step;
}
}  // namespace

TEST(MakeStepWave, EmptyBeatGivesEmptySound) {
    EXPECT_EQ(MakeStepWave(OnStep(5, 50, 3), MakeWave(16, 44100, {})), EmptyWave());
}

// Three 8-bit frames at 22050 Hz become six at 44100 Hz, and each sample 1 becomes 256.
TEST(MakeStepWave, BeatIsBroughtToTheWorkingRateAndDepth) {
    const WaveBuffer wave = MakeStepWave(OnStep(0, 100, 0), MakeWave(8, 22050, {1, 1, 1}));
    EXPECT_EQ(wave.Bits, 16);
    EXPECT_EQ(wave.SampleRate, 44100);
    EXPECT_EQ(wave.Channels, 1);
    EXPECT_EQ(Frames(wave.LeftData, wave.Length), Samples(6, 256));
}

// The cap is 80 % of full scale: 0.8 x 32767 = 26213.6, rounded to 26214. At volume 99 the sample
// 30000 would be 29700 and is cut to the cap, at 50 it is 15000 and stays below it, and at 100 it
// passes unchanged although it is above the cap.
TEST(MakeStepWave, OnlyAVolumeOtherThanHundredCapsThePeaks) {
    const WaveBuffer beat = MakeWave(16, 44100, {30000, -30000});
    EXPECT_EQ(Frames(MakeStepWave(OnStep(0, 100, 0), beat).LeftData, 2), (Samples{30000, -30000}));
    EXPECT_EQ(Frames(MakeStepWave(OnStep(0, 99, 0), beat).LeftData, 2), (Samples{26214, -26214}));
    EXPECT_EQ(Frames(MakeStepWave(OnStep(0, 50, 0), beat).LeftData, 2), (Samples{15000, -15000}));
}

// Side 3 moves 3 % from left to right: 1000 becomes 970 and 1030. With side 0 the beat stays mono,
// so code that reads RightData has to look at Channels first.
TEST(MakeStepWave, SideMakesAMonoBeatStereo) {
    const WaveBuffer beat = MakeWave(16, 44100, {1000, 1000});
    EXPECT_EQ(MakeStepWave(OnStep(0, 100, 0), beat).Channels, 1);
    const WaveBuffer sided = MakeStepWave(OnStep(0, 100, 3), beat);
    EXPECT_EQ(sided.Channels, 2);
    EXPECT_EQ(sided.LeftData[1], 970);
    EXPECT_EQ(sided.RightData[1], 1030);
}

TEST(MakeStepWave, PitchShiftsTheConvertedBeat) {
    const WaveBuffer beat = MakeWave(16, 44100, {1000, 2000, 4000});
    EXPECT_EQ(MakeStepWave(OnStep(-12, 100, 0), beat), ShiftPitch(beat, -12));
}

// Pitch is held to -64..64 and side to -100..100, so a value outside gives the same sound as the
// nearest limit. The huge negative pitch also shows that the limit is applied before the value can
// reach any length calculation.
TEST(MakeStepWave, PitchAndSideFromFilesAreHeldToTheirRange) {
    const WaveBuffer beat = MakeWave(16, 44100, {1000, -500, 300}, {200, 100, -50});
    EXPECT_EQ(MakeStepWave(OnStep(500, 100, 0), beat), MakeStepWave(OnStep(64, 100, 0), beat));
    EXPECT_EQ(MakeStepWave(OnStep(-2000000000, 100, 0), beat).Length,
              MakeStepWave(OnStep(-64, 100, 0), beat).Length);
    EXPECT_EQ(MakeStepWave(OnStep(0, 100, 250), beat), MakeStepWave(OnStep(0, 100, 100), beat));
    EXPECT_EQ(MakeStepWave(OnStep(0, 100, -250), beat), MakeStepWave(OnStep(0, 100, -100), beat));
}

class StarPreview : public RenderFixture {};

// Silent steps still take up their cells: 16 x 8268.75 = 132300 frames, and the preview is one
// frame longer.
TEST_F(StarPreview, SilentStarGivesOneMonoCycleOfSilence) {
    StarInfo star = StarOf(std::vector<StarStep>(16, Silent()));
    RenderStarPreview(star, "");
    EXPECT_TRUE(star.PreviewValid);
    EXPECT_EQ(star.PreviewWave.Length, 132301);
    EXPECT_EQ(star.PreviewWave.Channels, 1);
    EXPECT_TRUE(Sounding(star.PreviewWave).empty());
    EXPECT_EQ(busyShown, 1);
}

// Step 3 starts two cells in: 2 x 8268.75 = 16537.5, rounded half to even to 16538, and the click
// is heard on the next frame, 16539. Its volume of 50 halves 20000 to 10000.
TEST_F(StarPreview, EachSoundingStepStartsOnItsCell) {
    std::vector<StarStep> steps(16, Silent());
    steps[0] = OnStep(0, 100, 0);
    steps[2] = OnStep(0, 50, 0);
    StarInfo star = StarOf(steps);
    GiveBeat(1, "click", Click(10, 20000));
    RenderStarPreview(star, BeatFolder + "click.wav");
    EXPECT_EQ(star.PreviewWave.Length, 132301);
    EXPECT_EQ(Sounding(star.PreviewWave),
              (std::vector<std::pair<int32_t, int16_t>>{{1, 20000}, {16539, 10000}}));
}

// An empty path and a path to no file are treated alike. The two-cell preview is 16538 + 1 frames
// long, and its opening must match the default sound sample for sample.
TEST_F(StarPreview, MissingBeatPlaysTheDefaultSweep) {
    for (const std::string& path : {std::string(), BeatFolder + "gone.wav"}) {
        StarInfo star = StarOf({OnStep(0, 100, 0), Silent()});
        RenderStarPreview(star, path);
        EXPECT_EQ(star.Steps[1].Wave, DefaultBeatWave);
        EXPECT_EQ(star.PreviewWave.Length, 16539);
        EXPECT_EQ(Frames(star.PreviewWave.LeftData, 8820), Frames(DefaultBeatWave.LeftData, 8820));
    }
}

// The limit is a length of time, not a number of frames in the file. Five seconds at 44100 Hz are
// cut to 132300 frames; five seconds at 22050 Hz also end as 132300, because three seconds of them
// are doubled to the working rate. Half a second is left whole.
TEST_F(StarPreview, LongBeatIsCutToThreeSeconds) {
    struct Case {
        int32_t frames;
        int32_t rate;
        int32_t stepLength;
    };
    for (const Case& c :
         {Case{5 * 44100, 44100, 3 * 44100}, Case{22050, 44100, 22050}, Case{5 * 22050, 22050, 6 * 22050}}) {
        WaveBuffer beat = Constant(c.frames, 100, 1);
        beat.SampleRate = c.rate;
        WriteBeatFile("long.wav", beat);
        StarInfo star = StarOf({OnStep(0, 100, 0)});
        RenderStarPreview(star, BeatFolder + "long.wav");
        EXPECT_EQ(star.Steps[1].Wave.Length, c.stepLength) << c.frames << " frames at " << c.rate;
    }
}

TEST_F(StarPreview, RefusedBeatFileWarnsOnceAndPreviewsSilence) {
    WriteBeatFile("odd.wav", MakeWave(16, 44100, {1}));
    // A rate the reader refuses, written by patching the header of a valid file.
    std::string bytes = folder.Read("Beats/odd.wav");
    // Bytes 24 and 25 are the low half of the little-endian sample rate in a WAV header. 0x80 and
    // 0xBB make it 0xBB80, which is 48000; the upper two bytes are zero for 44100 as well and need
    // no change.
    bytes[24] = static_cast<char>(0x80);
    bytes[25] = static_cast<char>(0xBB);
    folder.Write("Beats/odd.wav", bytes);
    dialogs.ExpectMsgBox("Sampling rate ( 48000) not supported", "Failed Loading " + BeatFolder + "odd.wav");

    StarInfo star = StarOf({OnStep(0, 100, 0), OnStep(0, 50, 0)});
    RenderStarPreview(star, BeatFolder + "odd.wav");
    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_TRUE(star.Steps[1].WaveReady && star.Steps[2].WaveReady);
    EXPECT_EQ(star.Steps[2].Wave.Length, 0);
    EXPECT_EQ(star.PreviewWave.Length, 16539);
    EXPECT_TRUE(Sounding(star.PreviewWave).empty());

    // Clearing PreviewValid asks for a new preview while the steps stay WaveReady with their empty
    // waves. The second call must not bring up the message again, so the count of dialogs stays at
    // one.
    star.PreviewValid = false;
    RenderStarPreview(star, BeatFolder + "odd.wav");
    EXPECT_EQ(dialogs.Asked().size(), 1u);
}

// The star claims four steps but holds only element 0 and step 1. The failure replaces the old
// preview with an empty one and still marks it valid, so the same broken star isn't rendered over
// and over; no message is shown.
TEST_F(StarPreview, FailureLeavesAnEmptyCurrentPreview) {
    StarInfo star = StarOf({OnStep(0, 100, 0)});
    star.NumberOfSteps = 4;
    star.PreviewWave = MakeWave(16, 44100, {5});
    RenderStarPreview(star, "");
    EXPECT_EQ(star.PreviewWave, EmptyWave());
    EXPECT_TRUE(star.PreviewValid);
    EXPECT_TRUE(dialogs.Asked().empty());
    EXPECT_EQ(busyShown, 1);
}
