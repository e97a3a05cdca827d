/*
 * Checks that an empty wave has Length 0 yet one zero element per side, so samples count from
 * index 1 and Length 2 takes three elements, and that copies are independent.
 */
#include <gtest/gtest.h>

#include "core/WaveBuffer.h"

TEST(WaveBuffer, EmptyWaveIsWorkingFormatWithOnlyElementZero) {
    const WaveBuffer empty = EmptyWave();
    EXPECT_EQ(empty.Bits, 16);
    EXPECT_EQ(empty.Channels, 2);
    EXPECT_EQ(empty.SampleRate, 44100);
    EXPECT_EQ(empty.Length, 0);
    EXPECT_EQ(empty.LeftData, Samples{0});
    EXPECT_EQ(empty.RightData, Samples{0});
}

TEST(WaveBuffer, CopiesShareNoSamples) {
    WaveBuffer a = EmptyWave();
    a.LeftData = {0, 1, 2};
    a.RightData = {0, 3, 4};
    a.Length = 2;
    WaveBuffer b = a;
    b.LeftData[1] = -1;
    b.RightData[2] = -2;
    EXPECT_EQ(a.LeftData[1], 1);
    EXPECT_EQ(a.RightData[2], 4);
}
