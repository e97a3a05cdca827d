/*
 * Checks MixWaves against hand-worked sample values and, for long sounds, against a frame-by-frame
 * reference sum. Sound lists and event lists both carry a reserved first element, so proper sounds
 * and events count from 1, and sample data likewise keeps frame 1 at index 1. After the two lists
 * the mixer takes the gain, the cross-mix and the ceiling, all in percent. Placements or sums it
 * cannot handle must surface as RunTimeError. Ramp and ReferenceMix serve the last test, which
 * covers sounds reaching over block edges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "WaveTestData.h"
#include "platform/RunTimeError.h"
#include "sound/Mixer.h"

namespace {
// Sound 0 is the unused element; every event list starts with its unused element too.
std::vector<WaveBuffer> Sounds(std::vector<WaveBuffer> proper) {
    proper.insert(proper.begin(), EmptyWave());
    return proper;
}

// Each entry is an offset in frames, then a sound number: {2, 1} puts the first sample of sound 1
// on frame 3, because offset 0 means frame 1.
std::vector<MixEvent> Events(std::vector<MixEvent> proper) {
    proper.insert(proper.begin(), MixEvent{});
    return proper;
}
}  // namespace

TEST(Mixer, NothingToPlaceGivesEmptySound) {
    // One list has no proper events, the other places an empty sound twice. Even the placement at
    // offset 500 must leave the length at 0, with just the reserved sample in each channel.
    for (const std::vector<MixEvent>& events : {Events({}), Events({{0, 1}, {500, 1}})}) {
        const WaveBuffer mix = MixWaves(Sounds({EmptyWave()}), events, 100, 0, 85);
        EXPECT_EQ(mix.Length, 0);
        EXPECT_EQ(mix.LeftData, Samples{0});
        EXPECT_EQ(mix.RightData, Samples{0});
    }
}

// The ceiling is a rounded share of each end of the 16-bit range, so the two signs can differ: 85%
// of 32767 is 27851.95, giving 27852, while 85% of -32768 is -27852.8, giving -27853. The last
// case sums to 2000, below its ceiling, and must pass unchanged.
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
        // Has to stop the test on failure, since the next check reads frame 1 and an empty mix
        // holds nothing at that index.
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
    // Frame 3 is 3 from the copy at offset 0 plus 1 from the copy at offset 2; frames 4 and 5 add
    // sound 3, giving 2 + 10 and 3 + 20. Events need not be sorted by offset.
    EXPECT_EQ(Frames(mix.LeftData, mix.Length), (Samples{1, 2, 4, 12, 23}));
}

TEST(Mixer, AnyNonEmptyStereoSoundMakesTheMixStereo) {
    const WaveBuffer mono = MakeWave(16, 44100, {100, 200});
    const WaveBuffer stereo = MakeWave(16, 44100, {1, 2}, {-1, -2});

    const WaveBuffer onlyMono = MixWaves(Sounds({mono, mono}), Events({{0, 1}, {1, 2}}), 100, 0, 100);
    EXPECT_EQ(onlyMono.Channels, 1);
    EXPECT_EQ(onlyMono.RightData, Samples{0});

    // The mono sound feeds both sides, so the right channel is 100 - 1 and 200 - 2.
    const WaveBuffer both = MixWaves(Sounds({mono, stereo}), Events({{0, 1}, {0, 2}}), 100, 0, 100);
    EXPECT_EQ(both.Channels, 2);
    EXPECT_EQ(Frames(both.LeftData, 2), (Samples{101, 202}));
    EXPECT_EQ(Frames(both.RightData, 2), (Samples{99, 198}));

    // The channel count comes from the sounds in the list, not from the events: the stereo sound
    // is never placed, yet the mix gets a right channel, filled from the mono sound.
    const WaveBuffer unplacedStereo = MixWaves(Sounds({mono, stereo}), Events({{0, 1}}), 100, 0, 100);
    EXPECT_EQ(unplacedStereo.Channels, 2);
    EXPECT_EQ(Frames(unplacedStereo.RightData, 2), (Samples{100, 200}));

    // Sound 0 is left out when the channel count is chosen, though an event may still place it.
    // Its stereo data therefore leaves the mix mono, while its left sample 7 lands on frame 3.
    std::vector<WaveBuffer> stereoAtZero = Sounds({mono});
    stereoAtZero[0] = MakeWave(16, 44100, {7}, {7});
    const WaveBuffer endMark = MixWaves(stereoAtZero, Events({{0, 1}, {2, 0}}), 100, 0, 100);
    EXPECT_EQ(endMark.Channels, 1);
    EXPECT_EQ(Frames(endMark.LeftData, endMark.Length), (Samples{100, 200, 7}));
}

TEST(Mixer, ConvertsInputsToTheWorkingFormatFirst) {
    const WaveBuffer eightBit =
        MixWaves(Sounds({MakeWave(8, 44100, {-128, 127})}), Events({{0, 1}}), 100, 0, 100);
    EXPECT_EQ(eightBit.Bits, 16);
    // Widening multiplies by 256, so the top 8-bit value 127 becomes 32512 and not 32767.
    EXPECT_EQ(Frames(eightBit.LeftData, eightBit.Length), (Samples{-32768, 32512}));

    const WaveBuffer halfRate =
        MixWaves(Sounds({MakeWave(16, 22050, {0, 1000, 0, 1000})}), Events({{0, 1}}), 100, 0, 100);
    EXPECT_EQ(halfRate.SampleRate, 44100);
    // Doubling the rate turns 4 frames into 8. The original samples sit on the even frames, and
    // the odd ones are interpolated on a curve that can dip below its neighbours, as the -75
    // shows.
    EXPECT_EQ(Frames(halfRate.LeftData, halfRate.Length), (Samples{-75, 0, 575, 1000, 500, 0, 425, 1000}));
}

TEST(Mixer, ForcedStereoCrossMixesEveryInput) {
    const WaveBuffer mix = MixWaves(Sounds({MakeWave(16, 44100, {1000})}), Events({{0, 1}}), 100, 10, 100);
    EXPECT_EQ(mix.Channels, 2);
    // The mono sample is on both sides first; a tenth of the left then moves to the right.
    EXPECT_EQ(mix.LeftData[1], 900);
    EXPECT_EQ(mix.RightData[1], 1100);
}

// Rounding happens after each event, not once at the end. Frame 2 tells the two apart: rounding
// the whole sum (5 + 1) / 2 would give 3, not 2.
TEST(Mixer, GainRoundsEverySumHalfToEven) {
    const WaveBuffer mix = MixWaves(Sounds({MakeWave(16, 44100, {3, 5, 1}), MakeWave(16, 44100, {1, 1})}),
                                    Events({{0, 1}, {0, 2}}), 50, 0, 100);
    // 1.5 -> 2, then 0.5 + 2 -> 2; 2.5 -> 2, then 0.5 + 2 -> 2; 0.5 -> 0.
    EXPECT_EQ(Frames(mix.LeftData, mix.Length), (Samples{2, 2, 0}));
}

TEST(Mixer, LeavesTheCallersSoundsAlone) {
    // One sound needs widening to 16 bits and the stereo one forces the mono one onto two
    // channels, so a mixer converting in place would change the list.
    const std::vector<WaveBuffer> sounds =
        Sounds({MakeWave(8, 44100, {-128}), MakeWave(16, 44100, {1}, {2})});
    const std::vector<WaveBuffer> before = sounds;
    MixWaves(sounds, Events({{0, 1}, {0, 2}}), 100, 0, 100);
    EXPECT_EQ(sounds, before);
}

TEST(Mixer, RefusesPlacementsItCannotMake) {
    const std::vector<WaveBuffer> sounds = Sounds({MakeWave(16, 44100, {1})});
    // The list holds sounds 0 and 1, so 2 is the first number past its end.
    for (const MixEvent& bad : {MixEvent{0, 2}, MixEvent{0, -1}, MixEvent{-1, 1}}) {
        EXPECT_THROW(MixWaves(sounds, Events({bad}), 100, 0, 100), RunTimeError)
            << "offset " << bad.Offset << ", sound " << bad.WaveIndex;
    }
}

TEST(Mixer, AccumulatorOverflowIsAFailure) {
    // 70000 full-scale samples on one frame pass what 32 bits can hold.
    std::vector<MixEvent> events(70001, MixEvent{0, 1});
    // The first of the 70001 events is the reserved one, leaving 70000 * 32767 = 2293690000, above
    // the 32-bit maximum of 2147483647.
    EXPECT_THROW(MixWaves(Sounds({MakeWave(16, 44100, {32767})}), events, 100, 0, 100), RunTimeError);
}

namespace {

// A sound whose every sample differs from its neighbours, so a frame that lands in the wrong place or
// goes missing shows. Values stay small enough that no sum reaches the ceiling.
WaveBuffer Ramp(int32_t frames, int32_t seed) {
    Samples left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    for (int32_t k = 0; k < frames; ++k) {
        // The left side repeats every 2001 frames and the right every 1501. Neither divides 16384,
        // so data shifted by a whole block shows, and so do swapped channels.
        left[k] = static_cast<int16_t>((k * 7 + seed) % 2001 - 1000);
        right[k] = static_cast<int16_t>((k * 13 + seed) % 1501 - 750);
    }
    return MakeWave(16, 44100, left, right);
}

// The mix worked out frame by frame, each placement added in event order at the given gain.
Samples ReferenceMix(const std::vector<WaveBuffer>& sounds, const std::vector<MixEvent>& events, double gain,
                     bool right) {
    int32_t length = 0;
    for (size_t e = 1; e < events.size(); ++e)
        length = std::max(length, events[e].Offset + sounds[events[e].WaveIndex].Length);
    // The extra element is the reserved sample at index 0; it stays zero, so the result can be
    // compared with the mixer's data as a whole.
    std::vector<int32_t> sums(static_cast<size_t>(length) + 1, 0);
    for (size_t e = 1; e < events.size(); ++e) {
        const WaveBuffer& sound = sounds[events[e].WaveIndex];
        const Samples& samples = right ? sound.RightData : sound.LeftData;
        for (int32_t k = 1; k <= sound.Length; ++k) {
            int32_t& sum = sums[static_cast<size_t>(events[e].Offset + k)];
            // Rounds after every addition, as the mixer must; nearbyint takes halves to even in
            // the default rounding mode. Adding everything first would differ at half gain.
            sum = static_cast<int32_t>(std::nearbyint(gain * samples[k] + sum));
        }
    }
    return Samples(sums.begin(), sums.end());
}

}  // namespace

// The mixer sums a block of 16384 frames at a time; sounds that reach past a block edge must arrive whole.
TEST(Mixer, SoundsCrossingBlockEdgesArriveWhole) {
    // Frame 16384 is the last of the first block. Offset EDGE - 1 thus leaves one sample before
    // the edge and the rest after it, while EDGE - 1000 lets the 1000-frame sound end exactly on
    // it.
    constexpr int32_t EDGE = 16384;
    struct Case {
        const char* name;
        std::vector<MixEvent> events;
        int32_t gain;
    };
    const std::vector<WaveBuffer> sounds = Sounds({Ramp(20000, 1), Ramp(1000, 500), Ramp(40000, 77)});
    const Case cases[] = {
        {"one sound across the first edge", Events({{10000, 1}}), 100},
        {"starting one frame before the edge", Events({{EDGE - 1, 2}}), 100},
        {"starting on the edge", Events({{EDGE, 2}}), 100},
        {"ending on the edge", Events({{EDGE - 1000, 2}}), 100},
        {"two sounds overlapping across the edge",
         Events({{EDGE - 600, 2}, {EDGE - 300, 2}, {EDGE - 15000, 1}}), 100},
        {"one sound spanning three blocks", Events({{100, 3}}), 100},
        {"spanning three blocks under another", Events({{100, 3}, {2 * EDGE - 10, 2}, {5, 1}}), 100},
        {"at half gain across two edges", Events({{EDGE - 3, 3}, {2 * EDGE - 2, 2}}), 50},
    };
    for (const Case& c : cases) {
        const WaveBuffer mix = MixWaves(sounds, c.events, c.gain, 0, 100);
        ASSERT_EQ(mix.Channels, 2) << c.name;
        const Samples left = ReferenceMix(sounds, c.events, c.gain / 100.0, false);
        ASSERT_EQ(mix.Length + 1, static_cast<int32_t>(left.size())) << c.name;
        EXPECT_EQ(mix.LeftData, left) << c.name;
        EXPECT_EQ(mix.RightData, ReferenceMix(sounds, c.events, c.gain / 100.0, true)) << c.name;
    }
}
