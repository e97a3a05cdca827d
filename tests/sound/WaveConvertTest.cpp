/*
 * Checks ConvertWaveFormat, which brings a sound to a wanted sample rate and bit depth, with 0 for
 * both meaning the working format of 44100 Hz and 16 bits. Small hand-made sounds go in, and the
 * tests compare exact samples, so a change to the rounding or the interpolation shows up here.
 * Rates move by doubling or halving, repeated for a factor of four. Several tests compare the
 * whole channel, including element 0, which lies before the first frame.
 */
#include <gtest/gtest.h>

#include "WaveTestData.h"
#include "platform/RunTimeError.h"
#include "sound/WaveConvert.h"

namespace {

TEST(ConvertWaveFormat, WorkingFormatSoundComesBackUnchanged) {
    const WaveBuffer sound = MakeWave(16, 44100, {1, -2, 3}, {4, 5, -6});
    EXPECT_EQ(ConvertWaveFormat(sound, 0, 0), sound);
    EXPECT_EQ(ConvertWaveFormat(sound, 44100, 16), sound);
}

TEST(ConvertWaveFormat, EmptySoundStaysEmpty) {
    const WaveBuffer empty{8, 1, 11025, {}, {}, 0};
    EXPECT_EQ(ConvertWaveFormat(empty, 0, 0).Length, 0);
}

// The full 8-bit range maps to -32768..32512, so the loudest positive sample does not reach 32767.
TEST(ConvertWaveFormat, EightBitsToSixteenMultiplyBy256) {
    const WaveBuffer out = ConvertWaveFormat(MakeWave(8, 44100, {-128, 0, 127}, {1, -1, 2}), 0, 0);
    EXPECT_EQ(out.Bits, 16);
    EXPECT_EQ(out.SampleRate, 44100);
    EXPECT_EQ(out.Length, 3);
    EXPECT_EQ(out.LeftData, (Samples{0, -32768, 0, 32512}));
    EXPECT_EQ(out.RightData, (Samples{0, 256, -256, 512}));
}

// Each sample is divided by 256 and rounded half to even: 384 gives 1.5 and becomes 2, while 128
// gives 0.5 and becomes 0, and 640 gives 2.5 and becomes 2. 32767 would round to 128 and is held
// at 127.
TEST(ConvertWaveFormat, SixteenBitsToEightDivideRoundAndClamp) {
    const Samples in{32767, 384, -32768, 128, 640, -384, 255};
    const Samples expected{0, 127, 2, -128, 0, 2, -2, 1};
    const WaveBuffer out = ConvertWaveFormat(MakeWave(16, 44100, in), 44100, 8);
    EXPECT_EQ(out.Bits, 8);
    EXPECT_EQ(out.LeftData, expected);
    EXPECT_EQ(out.RightData, Samples{0});
}

// Old frame n lands on frame 2n, and the new frame comes before it. The new values depend on more
// than the two neighbours: between 0 and 1000 the results are 575, 500 and 425, and the first
// frame overshoots to -75. Overshoot is why the loud case has to be clamped to 16 bits.
TEST(ConvertWaveFormat, DoublingKeepsOldFramesAndInterpolatesBetween) {
    struct Case {
        Samples In;
        Samples Out;
    };
    const Case cases[] = {
        {{5}, {5, 5}},
        {{-7, -7, -7}, {-7, -7, -7, -7, -7, -7}},
        {{0, 1000, 0, 1000}, {-75, 0, 575, 1000, 500, 0, 425, 1000}},
        {{32767, -32768, 32767, -32768}, {32767, 32767, -4916, -32768, 0, 32767, 4915, -32768}},
    };
    for (const Case& c : cases) {
        const WaveBuffer out = ConvertWaveFormat(MakeWave(16, 22050, c.In), 0, 0);
        EXPECT_EQ(out.SampleRate, 44100);
        ASSERT_EQ(out.Length, static_cast<int32_t>(c.Out.size()));
        EXPECT_EQ(Frames(out.LeftData, out.Length), c.Out);
        // Element 0 keeps a copy of the first sample.
        EXPECT_EQ(out.LeftData[0], c.In.front());
    }
}

// The right input is 1000 minus the left one, and so is each right result, for example 1075
// against -75.
TEST(ConvertWaveFormat, DoublingTreatsBothChannels) {
    const WaveBuffer out =
        ConvertWaveFormat(MakeWave(16, 22050, {0, 1000, 0, 1000}, {1000, 0, 1000, 0}), 0, 0);
    EXPECT_EQ(Frames(out.LeftData, 8), (Samples{-75, 0, 575, 1000, 500, 0, 425, 1000}));
    EXPECT_EQ(Frames(out.RightData, 8), (Samples{1075, 1000, 425, 0, 500, 1000, 575, 0}));
}

TEST(ConvertWaveFormat, LowRatesReachTheWorkingRateByDoubling) {
    Samples ramp;
    for (int i = 0; i < 1000; ++i) ramp.push_back(static_cast<int16_t>((i * 37) % 2000 - 1000));
    const WaveBuffer from22050 = ConvertWaveFormat(MakeWave(16, 22050, ramp), 0, 0);
    EXPECT_EQ(from22050.Length, 2000);
    EXPECT_EQ(from22050.SampleRate, 44100);

    const WaveBuffer from11025 = ConvertWaveFormat(MakeWave(16, 11025, ramp), 0, 0);
    EXPECT_EQ(from11025.Length, 4000);
    EXPECT_EQ(from11025.SampleRate, 44100);
    // The second doubling works on the samples the first one produced.
    const WaveBuffer twice = ConvertWaveFormat(ConvertWaveFormat(MakeWave(16, 11025, ramp), 22050, 16), 0, 0);
    EXPECT_EQ(from11025, twice);
}

// The first frame exceeds 127 x 256 = 32512 and stops only at 32767, and -5024 is no multiple of
// 256. Interpolation therefore has to work at 16-bit precision, not on 8-bit values widened
// afterwards.
TEST(ConvertWaveFormat, EightBitDoublingClampsToTheTargetDepth) {
    const WaveBuffer out = ConvertWaveFormat(MakeWave(8, 22050, {127, -128, 127, -128}), 0, 0);
    EXPECT_EQ(out.Bits, 16);
    EXPECT_EQ(Frames(out.LeftData, 8), (Samples{32767, 32512, -5024, -32768, -128, 32512, 4768, -32768}));
}

// Frames 2 and 4 stay and an odd last frame is dropped, so five frames give two. Halving twice
// keeps frames 4 and 8 of nine.
TEST(ConvertWaveFormat, HalvingKeepsEverySecondFrame) {
    const WaveBuffer half =
        ConvertWaveFormat(MakeWave(16, 44100, {1, 2, 3, 4, 5}, {-1, -2, -3, -4, -5}), 22050, 16);
    EXPECT_EQ(half.SampleRate, 22050);
    EXPECT_EQ(half.LeftData, (Samples{0, 2, 4}));
    EXPECT_EQ(half.RightData, (Samples{0, -2, -4}));

    const WaveBuffer quarter = ConvertWaveFormat(MakeWave(16, 44100, {1, 2, 3, 4, 5, 6, 7, 8, 9}), 11025, 16);
    EXPECT_EQ(quarter.SampleRate, 11025);
    EXPECT_EQ(quarter.LeftData, (Samples{0, 4, 8}));
}

// 48000 Hz can't be reached from 44100 by doubling or halving, so the rate stays and callers can't
// assume that the result is at the working rate.
TEST(ConvertWaveFormat, OtherRatesConvertOnlyTheBits) {
    const WaveBuffer out = ConvertWaveFormat(MakeWave(8, 48000, {1, 2, 3}), 0, 0);
    EXPECT_EQ(out.SampleRate, 48000);
    EXPECT_EQ(out.Bits, 16);
    EXPECT_EQ(out.LeftData, (Samples{0, 256, 512, 768}));
}

// Length claims ten frames but both channels are empty, without even element 0.
TEST(ConvertWaveFormat, HeaderOnlySoundFailsInsteadOfReadingPastTheEnd) {
    EXPECT_THROW(ConvertWaveFormat(WaveBuffer{16, 2, 22050, {}, {}, 10}, 0, 0), RunTimeError);
}

}  // namespace
