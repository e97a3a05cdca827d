/*
 * Checks the sample arithmetic: rounding to a sample, changing the channel count, moving sound
 * between the sides, scaling the volume and generating the sine sound. The shared rules are that
 * results round half to even, are clamped to the range of the bit depth, and keep an unused
 * element 0 in front of the first frame. Most tests compare against fixed figures; the combined
 * side and volume pass is compared with the two separate steps. The sine tests change the global
 * working format, which their fixture puts back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "ScriptedDialogs.h"
#include "WaveTestData.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "sound/SampleOps.h"

namespace {

struct FramePair {
    int16_t Left;
    int16_t Right;
};

// ToSample rounds by a conversion instruction after clamping; it has to agree with rounding half to even
// first and clamping after, on ties, near-ties, both signs and values far outside the range.
TEST(ToSample, AgreesWithRoundingHalfToEvenThenClamping) {
    const std::vector<double> ties = {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 126.5, 127.5, -127.5, -128.5, -129.5};
    // The first value is the largest double below 0.5. Adding 0.5 and cutting off the fraction
    // would turn it into 1 instead of 0, so it exposes that shortcut.
    const std::vector<double> nearTies = {0.49999999999999994, 2.5000000000000004, -2.4999999999999996};
    const std::vector<double> edges = {0.0, -0.0, 32766.5, 32767.5, 32768.5, -32767.5, -32768.5, -32769.5};
    // 1e300 fits no integer type, so the conversion gives a usable result only if the value is
    // clamped before it.
    const std::vector<double> outside = {65535.5, 1e9, -1e9, 4.5e15, -4.5e15, 1e300, -1e300};
    std::vector<double> values;
    for (const auto* group : {&ties, &nearTies, &edges, &outside}) {
        values.insert(values.end(), group->begin(), group->end());
    }
    for (const int32_t bits : {8, 16}) {
        for (const double value : values) {
            const double expected = std::clamp(RoundHalfEven(value), FullScaleLow(bits), FullScaleHigh(bits));
            EXPECT_EQ(ToSample(value, bits), static_cast<int16_t>(expected)) << value << " at " << bits;
        }
    }
    // The loop takes its expected values from RoundHalfEven and the full scale functions. These
    // literals do not depend on them, so an error shared by both sides of the loop would still
    // show here.
    EXPECT_EQ(ToSample(2.5, 16), 2);
    EXPECT_EQ(ToSample(-3.5, 16), -4);
    EXPECT_EQ(ToSample(32767.5, 16), 32767);
    EXPECT_EQ(ToSample(-128.5, 8), -128);
}

TEST(ConvertChannels, StereoToMonoTakesThreeQuartersOfTheSumRoundedAndClamped) {
    struct Case {
        int32_t Bits;
        FramePair In;
        int16_t Mono;
    };
    // Mono is 0.75 * (left + right). 3 + 0 gives 2.25 and so 2; 1 + 1 gives 1.5 and so 2; 30000 +
    // 30000 gives 45000, which is clamped to 32767.
    const Case cases[] = {
        {16, {30000, 30000}, 32767},
        {16, {-30000, -30000}, -32768},
        {16, {3, 0}, 2},
        {16, {2, 0}, 2},
        {16, {1, 1}, 2},
        {16, {-2, 0}, -2},
        {8, {100, 100}, 127},
        {8, {-100, -100}, -128},
        {8, {-2, 0}, -2},
    };
    for (const Case& c : cases) {
        const WaveBuffer mono = ConvertChannels(MakeWave(c.Bits, 22050, {c.In.Left}, {c.In.Right}), 1);
        EXPECT_EQ(mono.Channels, 1);
        EXPECT_EQ(mono.Bits, c.Bits);
        EXPECT_EQ(mono.SampleRate, 22050);
        EXPECT_EQ(mono.Length, 1);
        // A mono result still has a right array, holding just the filler element.
        EXPECT_EQ(mono.LeftData, (Samples{0, c.Mono})) << c.In.Left << "+" << c.In.Right;
        EXPECT_EQ(mono.RightData, Samples{0});
    }
}

TEST(ConvertChannels, MonoToStereoDuplicatesTheChannel) {
    const WaveBuffer stereo = ConvertChannels(MakeWave(16, 44100, {1, -2, 3}), 2);
    EXPECT_EQ(stereo.Channels, 2);
    EXPECT_EQ(stereo.LeftData, (Samples{0, 1, -2, 3}));
    EXPECT_EQ(stereo.RightData, stereo.LeftData);
}

TEST(ConvertChannels, ZeroMeansTheWorkingChannelCount) {
    // Relies on the working channel count being 2, which is why GenerateSineTest restores
    // WaveChannels after changing it.
    EXPECT_EQ(ConvertChannels(MakeWave(16, 44100, {5}), 0).Channels, 2);
}

TEST(ConvertChannels, OtherCombinationsGiveTheSoundUnchanged) {
    const WaveBuffer mono = MakeWave(16, 44100, {1, 2});
    const WaveBuffer stereo = MakeWave(16, 44100, {1, 2}, {3, 4});
    EXPECT_EQ(ConvertChannels(mono, 1), mono);
    EXPECT_EQ(ConvertChannels(stereo, 2), stereo);
    // A channel count that cannot be converted to is not an error: the sound comes back as it was,
    // still with its own number of channels.
    EXPECT_EQ(ConvertChannels(stereo, 3), stereo);
    EXPECT_EQ(ConvertChannels(mono, 6), mono);
}

TEST(ConvertChannels, EmptySoundsStayEmpty) {
    WaveBuffer headerOnly = MakeWave(16, 44100, {}, {});
    // Set by hand so that the sound counts as stereo although it has no samples. The cleared
    // arrays lack even element 0, which the conversion has to supply.
    headerOnly.Channels = 2;
    headerOnly.LeftData.clear();
    headerOnly.RightData.clear();
    const WaveBuffer mono = ConvertChannels(headerOnly, 1);
    EXPECT_EQ(mono.Length, 0);
    EXPECT_EQ(mono.LeftData, Samples{0});

    const WaveBuffer stereo = ConvertChannels(MakeWave(16, 44100, {}), 2);
    EXPECT_EQ(stereo.Length, 0);
    EXPECT_EQ(stereo.LeftData, Samples{0});
    EXPECT_EQ(stereo.RightData, Samples{0});
}

TEST(ConvertChannels, StereoWithMissingSamplesFailsInsteadOfReadingPastTheEnd) {
    WaveBuffer damaged = MakeWave(16, 44100, {1, 2, 3}, {1, 2, 3});
    // Leaves the filler and one frame on the right while Length still claims three frames.
    damaged.RightData.resize(2);
    EXPECT_THROW(ConvertChannels(damaged, 1), RunTimeError);
}

TEST(ApplySide, MovesTheShareAcrossAndQuietensTheSource) {
    struct Case {
        int32_t Bits;
        int32_t Side;
        FramePair In;
        FramePair Out;
    };
    // Side is a percentage. A positive one takes that share of the left sample away and adds it to
    // the right; a negative one does the same from right to left. With side 5, 1000 and 1000
    // become 950 and 1050. In the last case the side has no positive counterpart in 32 bits, so
    // negating it as an int32_t would overflow; both results end up clamped at opposite ends of
    // the range.
    const Case cases[] = {
        {16, 10, {1000, 0}, {900, 100}},
        {16, -10, {0, 1000}, {100, 900}},
        {16, 0, {123, -45}, {123, -45}},
        {16, 5, {1000, 1000}, {950, 1050}},
        {16, 50, {5, 0}, {2, 2}},  // 2.5 both ways, halves to even
        {16, 50, {7, 0}, {4, 4}},  // 3.5
        {16, 10, {32767, 32767}, {29490, 32767}},
        {16, -10, {-32768, -32768}, {-32768, -29491}},
        {8, 10, {127, 127}, {114, 127}},
        {16, std::numeric_limits<int32_t>::min(), {1000, 1000}, {32767, -32768}},
    };
    for (const Case& c : cases) {
        const WaveBuffer out = ApplySide(MakeWave(c.Bits, 44100, {c.In.Left}, {c.In.Right}), c.Side);
        EXPECT_EQ(out.Channels, 2);
        EXPECT_EQ(out.Bits, c.Bits);
        EXPECT_EQ(out.Length, 1);
        EXPECT_EQ(out.LeftData, (Samples{0, c.Out.Left})) << "side " << c.Side;
        EXPECT_EQ(out.RightData, (Samples{0, c.Out.Right})) << "side " << c.Side;
    }
}

TEST(ApplySide, MonoSoundComesBackStereo) {
    const WaveBuffer out = ApplySide(MakeWave(16, 22050, {1000, -1000}), 10);
    EXPECT_EQ(out.Channels, 2);
    EXPECT_EQ(out.SampleRate, 22050);
    // The mono sample is first put on both channels, then 10 percent moves across: 1000 becomes
    // 900 on the left and 1100 on the right.
    EXPECT_EQ(out.LeftData, (Samples{0, 900, -900}));
    EXPECT_EQ(out.RightData, (Samples{0, 1100, -1100}));
}

TEST(ApplySide, EmptySoundGetsArraysOfElementZero) {
    WaveBuffer freshStep;  // a step sound of a star just read: nothing at all
    freshStep.Channels = 2;
    const WaveBuffer out = ApplySide(freshStep, 3);
    EXPECT_EQ(out.Length, 0);
    EXPECT_EQ(out.LeftData, Samples{0});
    EXPECT_EQ(out.RightData, Samples{0});
}

TEST(Volume, ScalesAndClampsAtTheCeiling) {
    struct Case {
        int32_t Bits;
        int32_t Volume;
        int32_t Limit;
        int16_t In;
        int16_t Out;
    };
    // Volume is a percentage of the sample and Limit a percentage of full scale. At limit 80 the
    // 16-bit ceiling is 0.8 * 32767 = 26213.6, rounded to 26214, and it also cuts a sample played
    // at volume 100. Limit 0 means no ceiling but full scale, and a limit above 100 cannot lift
    // the result past full scale. A negative volume flips the sign.
    const Case cases[] = {
        {16, 200, 80, 20000, 26214},
        {16, 200, 80, -20000, -26214},
        {16, 100, 80, 30000, 26214},
        {16, 100, 80, 1000, 1000},
        {16, 50, 80, 3, 2},
        {16, 50, 80, 5, 2},
        {16, 50, 80, -5, -2},
        {16, 100, 0, 32767, 32767},
        {16, 200, 0, 20000, 32767},
        {16, 200, 0, -20000, -32768},
        {16, 1000, 200, 30000, 32767},
        {16, -100, 80, 1000, -1000},
        {8, 200, 80, 100, 102},
        {8, 200, 80, -100, -102},
        {8, 100, 0, -128, -128},
        {8, 1000, 300, 50, 127},
    };
    for (const Case& c : cases) {
        const WaveBuffer out =
            SidedAndScaled(MakeWave(c.Bits, 44100, {c.In}), std::nullopt, c.Volume, c.Limit);
        EXPECT_EQ(out.LeftData, (Samples{0, c.Out}))
            << c.Bits << " bit, " << c.In << " at " << c.Volume << "% limit " << c.Limit;
        EXPECT_EQ(out.RightData, Samples{0});
    }
}

TEST(Volume, StereoScalesBothChannelsAndKeepsFormat) {
    const WaveBuffer out =
        SidedAndScaled(MakeWave(16, 11025, {100, 200}, {-300, 400}), std::nullopt, 150, 80);
    EXPECT_EQ(out.Channels, 2);
    EXPECT_EQ(out.SampleRate, 11025);
    EXPECT_EQ(out.Length, 2);
    EXPECT_EQ(out.LeftData, (Samples{0, 150, 300}));
    EXPECT_EQ(out.RightData, (Samples{0, -450, 600}));
}

TEST(Volume, EmptySoundGetsArraysOfElementZero) {
    const WaveBuffer out = SidedAndScaled(WaveBuffer{16, 2, 44100, {}, {}, 0}, std::nullopt, 100, 80);
    EXPECT_EQ(out.Length, 0);
    EXPECT_EQ(out.LeftData, Samples{0});
    EXPECT_EQ(out.RightData, Samples{0});
}

TEST(Volume, HeaderOnlySoundFailsInsteadOfReadingPastTheEnd) {
    // Length claims five frames but the arrays are empty, so the sizes have to be checked before
    // the first read.
    EXPECT_THROW(SidedAndScaled(WaveBuffer{16, 1, 44100, {}, {}, 5}, std::nullopt, 100, 80), RunTimeError);
}

// The one-pass shaping that step sounds use has to give exactly what ApplySide and then the scaling alone
// give, for every format, side and volume, with samples at both ends of the range. (Scaling alone is
// checked against fixed figures by the volume tests.)
TEST(SidedAndScaled, EqualsSideThenVolume) {
    Samples left;
    Samples right;
    // The fixed seed makes the samples the same on every run; the unsigned multiplication wraps
    // around by definition.
    unsigned seed = 7;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The upper 16 bits of the seed run from 0 to 65535, so subtracting 32768 covers the whole
        // sample range. Every 50th left sample is forced to the lowest value, and every 70th right
        // sample to the highest.
        left.push_back(static_cast<int16_t>(i % 50 == 0 ? -32768 : static_cast<int>(seed >> 16) - 32768));
        right.push_back(
            static_cast<int16_t>(i % 70 == 0 ? 32767 : static_cast<int>((seed >> 8) & 0xffff) - 32768));
    }
    Samples left8;
    // Dividing by 256 brings the samples into the 8-bit range: -32768 becomes -128 and 32767
    // becomes 127.
    for (const int16_t sample : left) left8.push_back(static_cast<int16_t>(sample / 256));
    const std::vector<WaveBuffer> sounds = {MakeWave(16, 44100, left), MakeWave(16, 44100, left, right),
                                            MakeWave(8, 22050, left8), WaveBuffer{16, 2, 44100, {}, {}, 0}};
    const std::vector<int32_t> sides = {-100, -37, 3, 100};
    const std::vector<std::optional<int32_t>> volumes = {std::nullopt, 0, 50, 99, 150, 1000};
    for (const WaveBuffer& sound : sounds) {
        for (const int32_t side : sides) {
            for (const auto& volume : volumes) {
                for (const int32_t limit : {0, 80}) {
                    // The single pass has to round and clamp after the side step as well as after
                    // the volume. A left sample of 5 at side 50 gives 2.5, rounded to 2, and
                    // volume 150 makes that 3; rounding only once would turn 3.75 into 4.
                    const WaveBuffer expected =
                        SidedAndScaled(ApplySide(sound, side), std::nullopt, volume, limit);
                    EXPECT_EQ(SidedAndScaled(sound, side, volume, limit), expected)
                        << sound.Bits << " bit " << sound.Channels << " channels, side " << side
                        << ", volume " << volume.value_or(100) << ", limit " << limit;
                }
            }
        }
    }
}

TEST(SidedAndScaled, HeaderOnlySoundFailsInsteadOfReadingPastTheEnd) {
    EXPECT_THROW(SidedAndScaled(WaveBuffer{16, 1, 44100, {}, {}, 5}, 3, 50, 80), RunTimeError);
}

class GenerateSineTest : public ::testing::Test {
protected:
    // The working format is global, so a changed value would otherwise leak into the tests that
    // run later in the same process.
    void TearDown() override {
        WaveSampleRate = 44100;
        WaveBits = 16;
        WaveChannels = 2;
    }

    static int Peak(const Samples& channel, size_t from = 1) {
        int peak = 0;
        // Widened to int because the magnitude of -32768 does not fit into 16 bits.
        for (size_t i = from; i < channel.size(); ++i) peak = std::max(peak, std::abs(int{channel[i]}));
        return peak;
    }

    static int CountSignChanges(const Samples& channel) {
        int changes = 0;
        int previous = 0;
        for (size_t i = 1; i < channel.size(); ++i) {
            // Zeros neither count nor replace the remembered sign: 5, 0, -5 is one change and 5,
            // 0, 5 is none.
            const int sign = (channel[i] > 0) - (channel[i] < 0);
            if (sign != 0 && previous != 0 && sign != previous) ++changes;
            if (sign != 0) previous = sign;
        }
        return changes;
    }
};

TEST_F(GenerateSineTest, FadingSweepInTheWorkingFormat) {
    ScriptedDialogs dialogs;
    const WaveBuffer sine = GenerateSine();
    EXPECT_EQ(sine.Bits, 16);
    EXPECT_EQ(sine.Channels, 2);
    EXPECT_EQ(sine.SampleRate, 44100);
    // 0.2 s at 44100 frames a second; the array has one element more for the filler.
    ASSERT_EQ(sine.Length, 8820);
    ASSERT_EQ(sine.LeftData.size(), 8821u);
    EXPECT_EQ(sine.LeftData[0], 0);
    EXPECT_EQ(sine.LeftData[1], 0);
    EXPECT_EQ(sine.LeftData[8820], 0);
    EXPECT_EQ(sine.RightData, sine.LeftData);
    // 22937 is 70 percent of full scale, rounded. The fade starts at once, so the peak stays just
    // below it.
    EXPECT_LT(Peak(sine.LeftData), 22937);
    EXPECT_GT(Peak(sine.LeftData), 22000);
    // 0.2 s between 650 and 700 Hz crosses zero between 260 and 280 times.
    const int crossings = CountSignChanges(sine.LeftData);
    EXPECT_GE(crossings, 259);
    EXPECT_LE(crossings, 281);
    // The fade makes the second half quieter than the first.
    EXPECT_LE(Peak(sine.LeftData, 6615), 22937 / 4);
}

TEST_F(GenerateSineTest, FollowsAnEightBitMonoWorkingFormat) {
    ScriptedDialogs dialogs;
    WaveBits = 8;
    WaveChannels = 1;
    WaveSampleRate = 22050;
    const WaveBuffer sine = GenerateSine();
    EXPECT_EQ(sine.Length, 4410);
    EXPECT_EQ(sine.Channels, 1);
    EXPECT_EQ(sine.RightData, Samples{0});
    // 70 percent of the 8-bit maximum of 127 is 88.9, rounded to 89.
    EXPECT_LE(Peak(sine.LeftData), 89);
    EXPECT_GT(Peak(sine.LeftData), 80);
}

TEST_F(GenerateSineTest, FailureIsShownAndGivesTheEmptySound) {
    ScriptedDialogs dialogs;
    // Has to be announced before the call, since GenerateSine reports the error itself and returns
    // normally instead of throwing.
    dialogs.ExpectMsgBox("Subscript out of range", "Generate Sine Error");
    WaveSampleRate = -44100;
    const WaveBuffer sine = GenerateSine();
    EXPECT_EQ(sine, EmptyWave());
}

}  // namespace
