#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "WaveTestData.h"
#include "core/Startup.h"
#include "platform/RunTimeError.h"
#include "sound/PitchShift.h"
#include "sound/StepSounds.h"

namespace {
StarStep OnStep(int32_t pitch, int32_t volume, int32_t side) {
    StarStep step;
    step.OnPos = 1;
    step.PitchShift = pitch;
    step.Volume = volume;
    step.Side = side;
    return step;
}

StarInfo StarOf(const std::vector<StarStep>& steps) {
    StarInfo star;
    star.NumberOfSteps = static_cast<int32_t>(steps.size());
    star.Steps.push_back(StarStep{});
    star.Steps.insert(star.Steps.end(), steps.begin(), steps.end());
    return star;
}

StarStep Silent() {
    StarStep step = OnStep(0, 100, 0);
    step.OnPos = 0;
    return step;
}
}  // namespace

TEST(MakeStepWave, EmptyBeatGivesEmptySound) {
    EXPECT_EQ(MakeStepWave(OnStep(5, 50, 3), MakeWave(16, 44100, {})), EmptyWave());
}

TEST(MakeStepWave, BeatIsBroughtToTheWorkingRateAndDepth) {
    const WaveBuffer wave = MakeStepWave(OnStep(0, 100, 0), MakeWave(8, 22050, {1, 1, 1}));
    EXPECT_EQ(wave.Bits, 16);
    EXPECT_EQ(wave.SampleRate, 44100);
    EXPECT_EQ(wave.Channels, 1);
    EXPECT_EQ(Frames(wave.LeftData, wave.Length), std::vector<int16_t>(6, 256));
}

TEST(MakeStepWave, OnlyAVolumeOtherThanHundredCapsThePeaks) {
    const WaveBuffer beat = MakeWave(16, 44100, {30000, -30000});
    EXPECT_EQ(Frames(MakeStepWave(OnStep(0, 100, 0), beat).LeftData, 2),
              (std::vector<int16_t>{30000, -30000}));
    EXPECT_EQ(Frames(MakeStepWave(OnStep(0, 99, 0), beat).LeftData, 2),
              (std::vector<int16_t>{26214, -26214}));
    EXPECT_EQ(Frames(MakeStepWave(OnStep(0, 50, 0), beat).LeftData, 2),
              (std::vector<int16_t>{15000, -15000}));
}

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

TEST(MakeStepWave, PitchAndSideFromFilesAreHeldToTheirRange) {
    const WaveBuffer beat = MakeWave(16, 44100, {1000, -500, 300}, {200, 100, -50});
    EXPECT_EQ(MakeStepWave(OnStep(500, 100, 0), beat), MakeStepWave(OnStep(64, 100, 0), beat));
    EXPECT_EQ(MakeStepWave(OnStep(-2000000000, 100, 0), beat).Length,
              MakeStepWave(OnStep(-64, 100, 0), beat).Length);
    EXPECT_EQ(MakeStepWave(OnStep(0, 100, 250), beat), MakeStepWave(OnStep(0, 100, 100), beat));
    EXPECT_EQ(MakeStepWave(OnStep(0, 100, -250), beat), MakeStepWave(OnStep(0, 100, -100), beat));
}

TEST(FillStepWaves, EqualStepsShareOneMadeSound) {
    StarInfo star = StarOf({OnStep(2, 80, 0), Silent(), OnStep(2, 80, 0), OnStep(2, 80, 1)});
    LazyBeat beat(MakeWave(16, 44100, {100, 200, 300, 400}));
    FillStepWaves(star, beat);
    EXPECT_TRUE(star.Steps[1].WaveReady);
    EXPECT_FALSE(star.Steps[3].WaveReady);
    EXPECT_EQ(star.Steps[3].Wave, star.Steps[1].Wave);
    EXPECT_TRUE(star.Steps[4].WaveReady);
    EXPECT_NE(star.Steps[4].Wave, star.Steps[1].Wave);
    EXPECT_FALSE(star.Steps[2].WaveReady);
    EXPECT_EQ(star.Steps[2].Wave, WaveBuffer{});
}

// The steps are made a pitch at a time from one shifted beat; every step must still get the sound it would
// get alone, and twins must still find the earlier step, whatever order the pitches come in.
TEST(FillStepWaves, StepsSharingAPitchGetTheSoundsMadeOneByOne) {
    const std::vector<StarStep> steps = {OnStep(3, 80, 0), OnStep(-2, 100, 2), OnStep(3, 120, -4),
                                         Silent(),         OnStep(0, 90, 1),   OnStep(-2, 60, 0),
                                         OnStep(3, 80, 0), OnStep(0, 100, 0),  OnStep(-2, 100, 2)};
    StarInfo star = StarOf(steps);
    const WaveBuffer wave = MakeWave(16, 44100, {100, -2000, 3000, 400, -5000, 600, 7000});
    LazyBeat beat(wave);
    FillStepWaves(star, beat);
    for (size_t s = 1; s <= steps.size(); ++s) {
        if (steps[s - 1].OnPos != 1) continue;
        EXPECT_EQ(star.Steps[s].Wave, MakeStepWave(steps[s - 1], wave)) << "step " << s;
    }
    EXPECT_FALSE(star.Steps[7].WaveReady);
    EXPECT_FALSE(star.Steps[9].WaveReady);
    EXPECT_TRUE(star.Steps[6].WaveReady);
}

TEST(FillStepWaves, ReadyStepsKeepTheirSound) {
    StarInfo star = StarOf({OnStep(0, 100, 0)});
    star.Steps[1].Wave = MakeWave(16, 44100, {7});
    star.Steps[1].WaveReady = true;
    LazyBeat beat(MakeWave(16, 44100, {100}));
    FillStepWaves(star, beat);
    EXPECT_EQ(star.Steps[1].Wave, MakeWave(16, 44100, {7}));
}

TEST(FillStepWaves, StarHoldingFewerStepsThanItClaimsFails) {
    for (int32_t claimed : {17, 0, -3}) {
        StarInfo star = StarOf(std::vector<StarStep>(16, OnStep(0, 100, 0)));
        star.NumberOfSteps = claimed;
        LazyBeat beat(MakeWave(16, 44100, {100}));
        EXPECT_THROW(FillStepWaves(star, beat), RunTimeError) << claimed << " steps claimed";
    }
}

class StarPreview : public RenderFixture {};

TEST_F(StarPreview, SilentStarGivesOneMonoCycleOfSilence) {
    StarInfo star = StarOf(std::vector<StarStep>(16, Silent()));
    RenderStarPreview(star, "");
    EXPECT_TRUE(star.PreviewValid);
    EXPECT_EQ(star.PreviewWave.Length, 132301);
    EXPECT_EQ(star.PreviewWave.Channels, 1);
    EXPECT_TRUE(Sounding(star.PreviewWave).empty());
    EXPECT_EQ(busyShown, 1);
}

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

TEST_F(StarPreview, MissingBeatPlaysTheDefaultSweep) {
    for (const std::string& path : {std::string(), BeatFolder + "gone.wav"}) {
        StarInfo star = StarOf({OnStep(0, 100, 0), Silent()});
        RenderStarPreview(star, path);
        EXPECT_EQ(star.Steps[1].Wave, DefaultBeatWave);
        EXPECT_EQ(star.PreviewWave.Length, 16539);
        EXPECT_EQ(Frames(star.PreviewWave.LeftData, 8820), Frames(DefaultBeatWave.LeftData, 8820));
    }
}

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

    star.PreviewValid = false;
    RenderStarPreview(star, BeatFolder + "odd.wav");
    EXPECT_EQ(dialogs.Asked().size(), 1u);
}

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
