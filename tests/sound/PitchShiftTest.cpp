/*
 * Checks ShiftPitch by output length, exact sample values and kept format. The expected values
 * follow one rule: output frame p reads the input at position 1 + (p - 1) * ratio, where the ratio
 * is 2 to the power semitones / 12, and output stops before that position reaches the last input
 * frame. Positions between frames are filled from a curve, whose results must stay within the
 * sample width.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "WaveTestData.h"
#include "sound/PitchShift.h"

namespace {
// Frame p holds the value p, so an output sample directly names the input frame it came from.
Samples Ramp(int32_t frames) {
    Samples samples(static_cast<size_t>(frames));
    std::iota(samples.begin(), samples.end(), int16_t{1});
    return samples;
}
}  // namespace

TEST(PitchShift, OctaveUpKeepsEveryOtherFrame) {
    const WaveBuffer shifted = ShiftPitch(MakeWave(16, 44100, Ramp(1001)), 12);
    ASSERT_EQ(shifted.Length, 500);
    for (int32_t p = 1; p <= 500; ++p) EXPECT_EQ(shifted.LeftData[p], 2 * p - 1) << "frame " << p;
    EXPECT_EQ(shifted.LeftData[0], 0);
}

TEST(PitchShift, OctaveDownFillsCurveMidpoints) {
    const WaveBuffer shifted = ShiftPitch(MakeWave(16, 44100, {1000, 2000, 4000}), -12);
    // The frames read positions 1, 1.5, 2 and 2.5. Straight lines would give 1500 and 3000 at the
    // midpoints; the curve gives 1350 and 2850.
    EXPECT_EQ(Frames(shifted.LeftData, shifted.Length), (Samples{1000, 1350, 2000, 2850}));
    EXPECT_EQ(shifted.Channels, 1);
    EXPECT_EQ(shifted.RightData, Samples{0});
}

TEST(PitchShift, OutputLengthFollowsRatio) {
    struct Case {
        int32_t frames;
        int32_t semitones;
        int32_t length;
    };
    // The length is (frames - 1) / ratio rounded up: 99 / 1.0595 is about 93.4, giving 94. One
    // frame or none gives an empty result.
    for (const Case& c : {Case{100, 1, 94}, Case{100, -1, 105}, Case{100, 7, 67}, Case{100, 0, 99},
                          Case{1, 5, 0}, Case{0, -3, 0}, Case{2, -64, 41}}) {
        const WaveBuffer shifted = ShiftPitch(MakeWave(16, 44100, Ramp(c.frames)), c.semitones);
        EXPECT_EQ(shifted.Length, c.length) << c.frames << " frames shifted by " << c.semitones;
        EXPECT_EQ(shifted.LeftData.size(), static_cast<size_t>(c.length) + 1);
    }
}

TEST(PitchShift, NoShiftDropsOnlyTheLastFrame) {
    const Samples samples{5, -300, 7000, -32768, 32767, 12};
    const WaveBuffer shifted = ShiftPitch(MakeWave(16, 44100, samples), 0);
    EXPECT_EQ(Frames(shifted.LeftData, shifted.Length), Samples(samples.begin(), samples.end() - 1));
}

TEST(PitchShift, KeepsFormatAndShiftsRightChannelOnItsOwn) {
    const Samples right{300, -1200, 4500, 20000, -20000};
    const WaveBuffer stereo = ShiftPitch(MakeWave(16, 22050, Samples(5, 0), right), -5);
    const WaveBuffer mono = ShiftPitch(MakeWave(16, 22050, right), -5);
    EXPECT_EQ(stereo.Channels, 2);
    EXPECT_EQ(stereo.SampleRate, 22050);
    EXPECT_EQ(Frames(stereo.LeftData, stereo.Length), Samples(stereo.Length, 0));
    // With a silent left side, any mixing between channels would show here.
    EXPECT_EQ(stereo.RightData, mono.LeftData);
}

TEST(PitchShift, DifferencesBeyondSixteenBitsStayExact) {
    // The step from 32767 to -32768 is -65535, which does not fit in 16 bits.
    const WaveBuffer shifted = ShiftPitch(MakeWave(16, 44100, {0, 32767, -32768}), -12);
    EXPECT_EQ(Frames(shifted.LeftData, shifted.Length), (Samples{0, 21299, 32767, 9830}));
}

TEST(PitchShift, CurveBeyondFullScaleIsClamped) {
    struct Case {
        Samples samples;
        int32_t bits;
        int16_t overshoot;
    };
    for (const Case& c :
         {Case{{-32768, 32767, 32767, -32768}, 16, 32767}, Case{{32767, -32768, -32768, 32767}, 16, -32768},
          Case{{-128, 127, 127, -128}, 8, 127}, Case{{127, -128, -128, 127}, 8, -128}}) {
        const WaveBuffer shifted = ShiftPitch(MakeWave(c.bits, 44100, c.samples), -12);
        EXPECT_EQ(shifted.Bits, c.bits);
        // Frame 4 reads position 2.5, midway between two equal peaks, where the curve swings past
        // them. The limit follows the sound's bit depth, not the 16-bit storage.
        EXPECT_EQ(shifted.LeftData[4], c.overshoot) << c.bits << "-bit, first sample " << c.samples[0];
    }
}
