/*
 * Checks the two edits of a finished sound, cutting five percent off one end and changing the
 * level by a factor. Sounds with counting samples show exactly which frames survive a cut, and
 * single samples show how a level is rounded and clamped. Both edits return a new sound, so the
 * tests can chain them.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "WaveTestData.h"
#include "sound/WaveEdits.h"

namespace {

Samples Counting(int first, int count) {
    Samples values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), static_cast<int16_t>(first));
    return values;
}

// Of 1000 frames 50 go, so a cut at the start keeps 51 onwards. The channels shrink to 951
// elements, with element 0 still in place.
TEST(WaveEdits, CutAtStartMovesTheRestForwardCutAtEndKeepsTheStart) {
    const struct {
        bool AtStart;
        int FirstKept;
    } cases[] = {{true, 51}, {false, 1}};
    for (const auto& c : cases) {
        const WaveBuffer cut =
            CutFivePercent(MakeWave(16, 44100, Counting(1, 1000), Counting(-1000, 1000)), c.AtStart);
        EXPECT_EQ(cut.Length, 950);
        EXPECT_EQ(Frames(cut.LeftData, 950), Counting(c.FirstKept, 950)) << c.AtStart;
        EXPECT_EQ(Frames(cut.RightData, 950), Counting(c.FirstKept - 1001, 950)) << c.AtStart;
        EXPECT_EQ(cut.LeftData.size(), 951u);
        EXPECT_EQ(cut.RightData.size(), 951u);
    }
}

// Five percent of 10 is 0.5 and nothing is cut, while 30 gives 1.5 and loses 2. 950 is what one
// cut leaves of 1000; the next takes 48, not 50.
TEST(WaveEdits, CutRoundsHalfToEvenAndShrinksEachTime) {
    const struct { int32_t Length, Left; } cases[] = {{10, 10}, {30, 28}, {50, 48}, {70, 66}, {950, 902}};
    for (const auto& c : cases) {
        EXPECT_EQ(CutFivePercent(MakeWave(16, 44100, Counting(0, c.Length)), false).Length, c.Left)
            << c.Length;
    }
}

TEST(WaveEdits, MonoCutLeavesRightChannelAlone) {
    const WaveBuffer cut = CutFivePercent(MakeWave(16, 44100, Counting(1, 100)), true);
    EXPECT_EQ(Frames(cut.LeftData, 95), Counting(6, 95));
    EXPECT_EQ(cut.RightData, Samples{0});
}

// 2 x 1.25 = 2.5 becomes 2, but 6 x 1.25 = 7.5 becomes 8. Clamping follows Bits: 102 x 1.25 =
// 127.5 stops at 127 in an 8-bit sound.
TEST(WaveEdits, LevelRoundsHalfToEvenAndClamps) {
    const struct {
        float Factor;
        int32_t Bits;
        int16_t Sample, Want;
    } cases[] = {
        {1.25f, 16, 2, 2},         {1.25f, 16, 6, 8},
        {1.25f, 16, 26215, 32767}, {1.25f, 16, -26215, -32768},
        {1.25f, 16, 26214, 32767}, {1.25f, 16, -26214, -32768},
        {0.8f, 16, 5, 4},          {0.8f, 16, -5, -4},
        {0.8f, 16, 32767, 26214},  {1.25f, 8, 102, 127},
        {1.25f, 8, -103, -128},    {1.25f, 8, 100, 125},
    };
    for (const auto& c : cases) {
        const WaveBuffer changed = ChangeLevel(MakeWave(c.Bits, 11025, {c.Sample}, {c.Sample}), c.Factor);
        EXPECT_EQ(changed.LeftData[1], c.Want) << c.Factor << " " << c.Sample;
        EXPECT_EQ(changed.RightData[1], c.Want) << c.Factor << " " << c.Sample;
    }
}

// 30000 x 1.25 is clamped to 32767, and 0.8 of that is 26214, so the lost peak can't be restored.
TEST(WaveEdits, LouderThenSofterNeedNotComeBack) {
    const WaveBuffer back = ChangeLevel(ChangeLevel(MakeWave(16, 44100, {30000, 2}), 1.25f), 0.8f);
    EXPECT_EQ(Frames(back.LeftData, 2), (Samples{26214, 2}));
}

}  // namespace
