#include <gtest/gtest.h>

#include "WaveTestData.h"
#include "platform/RunTimeError.h"
#include "sound/Mixer.h"

namespace {
// Sound 0 is the unused element; every event list starts with its unused element too.
std::vector<WaveBuffer> Sounds(std::vector<WaveBuffer> proper) {
    proper.insert(proper.begin(), EmptyWave());
    return proper;
}

std::vector<MixEvent> Events(std::vector<MixEvent> proper) {
    proper.insert(proper.begin(), MixEvent{});
    return proper;
}
}  // namespace

TEST(Mixer, NothingToPlaceGivesEmptySound) {
    for (const std::vector<MixEvent>& events : {Events({}), Events({{0, 1}, {500, 1}})}) {
        const WaveBuffer mix = MixWaves(Sounds({EmptyWave()}), events, 100, 0, 85);
        EXPECT_EQ(mix.Length, 0);
        EXPECT_EQ(mix.LeftData, std::vector<int16_t>{0});
        EXPECT_EQ(mix.RightData, std::vector<int16_t>{0});
    }
}

TEST(Mixer, OverlapIsClampedAtTheCeiling) {
    struct Case {
        int32_t limit;
        int16_t sample;
        int16_t mixed;
    };
    for (const Case& c : {Case{85, 20000, 27852}, Case{85, -20000, -27853}, Case{100, 20000, 32767},
                          Case{100, -20000, -32768}, Case{80, 20000, 26214}, Case{80, -20000, -26214},
                          Case{100, 1000, 2000}}) {
        const WaveBuffer mix =
            MixWaves(Sounds({MakeWave(16, 44100, {c.sample})}), Events({{0, 1}, {0, 1}}), 100, 0, c.limit);
        ASSERT_EQ(mix.Length, 1);
        EXPECT_EQ(mix.LeftData[1], c.mixed) << "limit " << c.limit << ", sample " << c.sample;
    }
}

TEST(Mixer, PlacesSoundsAtTheirOffsets) {
    const WaveBuffer mix =
        MixWaves(Sounds({MakeWave(16, 44100, {1, 2, 3}), EmptyWave(), MakeWave(16, 44100, {10, 20})}),
                 Events({{2, 1}, {0, 1}, {40, 2}, {3, 3}}), 100, 0, 100);
    // The empty sound at offset 40 neither sounds nor stretches the mix.
    EXPECT_EQ(mix.Channels, 1);
    EXPECT_EQ(Frames(mix.LeftData, mix.Length), (std::vector<int16_t>{1, 2, 4, 12, 23}));
}

TEST(Mixer, AnyNonEmptyStereoSoundMakesTheMixStereo) {
    const WaveBuffer mono = MakeWave(16, 44100, {100, 200});
    const WaveBuffer stereo = MakeWave(16, 44100, {1, 2}, {-1, -2});

    const WaveBuffer onlyMono = MixWaves(Sounds({mono, mono}), Events({{0, 1}, {1, 2}}), 100, 0, 100);
    EXPECT_EQ(onlyMono.Channels, 1);
    EXPECT_EQ(onlyMono.RightData, std::vector<int16_t>{0});

    const WaveBuffer both = MixWaves(Sounds({mono, stereo}), Events({{0, 1}, {0, 2}}), 100, 0, 100);
    EXPECT_EQ(both.Channels, 2);
    EXPECT_EQ(Frames(both.LeftData, 2), (std::vector<int16_t>{101, 202}));
    EXPECT_EQ(Frames(both.RightData, 2), (std::vector<int16_t>{99, 198}));

    const WaveBuffer unplacedStereo = MixWaves(Sounds({mono, stereo}), Events({{0, 1}}), 100, 0, 100);
    EXPECT_EQ(unplacedStereo.Channels, 2);
    EXPECT_EQ(Frames(unplacedStereo.RightData, 2), (std::vector<int16_t>{100, 200}));

    std::vector<WaveBuffer> stereoAtZero = Sounds({mono});
    stereoAtZero[0] = MakeWave(16, 44100, {7}, {7});
    const WaveBuffer endMark = MixWaves(stereoAtZero, Events({{0, 1}, {2, 0}}), 100, 0, 100);
    EXPECT_EQ(endMark.Channels, 1);
    EXPECT_EQ(Frames(endMark.LeftData, endMark.Length), (std::vector<int16_t>{100, 200, 7}));
}

TEST(Mixer, ConvertsInputsToTheWorkingFormatFirst) {
    const WaveBuffer eightBit =
        MixWaves(Sounds({MakeWave(8, 44100, {-128, 127})}), Events({{0, 1}}), 100, 0, 100);
    EXPECT_EQ(eightBit.Bits, 16);
    EXPECT_EQ(Frames(eightBit.LeftData, eightBit.Length), (std::vector<int16_t>{-32768, 32512}));

    const WaveBuffer halfRate =
        MixWaves(Sounds({MakeWave(16, 22050, {0, 1000, 0, 1000})}), Events({{0, 1}}), 100, 0, 100);
    EXPECT_EQ(halfRate.SampleRate, 44100);
    EXPECT_EQ(Frames(halfRate.LeftData, halfRate.Length),
              (std::vector<int16_t>{-75, 0, 575, 1000, 500, 0, 425, 1000}));
}

TEST(Mixer, ForcedStereoCrossMixesEveryInput) {
    const WaveBuffer mix = MixWaves(Sounds({MakeWave(16, 44100, {1000})}), Events({{0, 1}}), 100, 10, 100);
    EXPECT_EQ(mix.Channels, 2);
    // The mono sample is on both sides first; a tenth of the left then moves to the right.
    EXPECT_EQ(mix.LeftData[1], 900);
    EXPECT_EQ(mix.RightData[1], 1100);
}

TEST(Mixer, GainRoundsEverySumHalfToEven) {
    const WaveBuffer mix = MixWaves(Sounds({MakeWave(16, 44100, {3, 5, 1}), MakeWave(16, 44100, {1, 1})}),
                                    Events({{0, 1}, {0, 2}}), 50, 0, 100);
    // 1.5 -> 2, then 0.5 + 2 -> 2; 2.5 -> 2, then 0.5 + 2 -> 2; 0.5 -> 0.
    EXPECT_EQ(Frames(mix.LeftData, mix.Length), (std::vector<int16_t>{2, 2, 0}));
}

TEST(Mixer, LeavesTheCallersSoundsAlone) {
    const std::vector<WaveBuffer> sounds =
        Sounds({MakeWave(8, 44100, {-128}), MakeWave(16, 44100, {1}, {2})});
    const std::vector<WaveBuffer> before = sounds;
    MixWaves(sounds, Events({{0, 1}, {0, 2}}), 100, 0, 100);
    EXPECT_EQ(sounds, before);
}

TEST(Mixer, RefusesPlacementsItCannotMake) {
    const std::vector<WaveBuffer> sounds = Sounds({MakeWave(16, 44100, {1})});
    for (const MixEvent& bad : {MixEvent{0, 2}, MixEvent{0, -1}, MixEvent{-1, 1}}) {
        EXPECT_THROW(MixWaves(sounds, Events({bad}), 100, 0, 100), RunTimeError)
            << "offset " << bad.Offset << ", sound " << bad.WaveIndex;
    }
}

TEST(Mixer, AccumulatorOverflowIsAFailure) {
    // 70000 full-scale samples on one frame pass what 32 bits can hold.
    std::vector<MixEvent> events(70001, MixEvent{0, 1});
    EXPECT_THROW(MixWaves(Sounds({MakeWave(16, 44100, {32767})}), events, 100, 0, 100), RunTimeError);
}
