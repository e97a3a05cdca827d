/*
 * Checks the packing of a sound into a block of 32-bit values and back. A block holds the index of
 * its last value, then bits, channels, sample rate and length, then the samples of the left
 * channel and those of the right. Two samples share one value, the earlier one in the low half.
 * Unpacking has to give the same sound back or refuse the block with a description of what is
 * wrong.
 */
#include <gtest/gtest.h>

#include "WaveTestData.h"
#include "platform/RunTimeError.h"
#include "sound/SoundPacking.h"

namespace {

std::vector<int32_t> Pack(const WaveBuffer& sound) {
    std::vector<int32_t> block{99, 98};  // whatever the caller's array held before
    WaveToLongArray(sound, block);
    return block;
}

TEST(WaveToLongArray, LaysOutFormatThenEachChannelInPairs) {
    struct Case {
        const char* What;
        WaveBuffer Sound;
        std::vector<int32_t> Block;
    };
    // A channel of n frames takes n / 2 + 1 values, so an even length ends in a spare 0: four
    // frames take three values. An empty sound takes none. Negative samples keep to their own 16
    // bits, so -2 is 0x0000FFFE, and 8-bit samples take 16 bits too.
    const Case cases[] = {
        {"mono, odd length",
         MakeWave(16, 44100, {1, -1, 2}),
         {6, 16, 1, 44100, 3, static_cast<int32_t>(0xFFFF0001), 2}},
        {"mono, even length",
         MakeWave(16, 44100, {1, 2, 3, 4}),
         {7, 16, 1, 44100, 4, 0x00020001, 0x00040003, 0}},
        {"stereo, one frame", MakeWave(16, 22050, {-2}, {3}), {6, 16, 2, 22050, 1, 0x0000FFFE, 3}},
        {"eight bits", MakeWave(8, 11025, {-128, 127}), {6, 8, 1, 11025, 2, 0x007FFF80, 0}},
        {"empty working sound", EmptyWave(), {4, 16, 2, 44100, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Pack(c.Sound), c.Block) << c.What;
}

TEST(WaveToLongArray, SoundWithoutItsSamplesIsRefused) {
    std::vector<int32_t> block;
    EXPECT_THROW(WaveToLongArray(WaveBuffer{16, 1, 44100, {}, {}, 3}, block), RunTimeError);
}

TEST(LongArrayToWave, UnpacksWhatWasPacked) {
    const WaveBuffer sounds[] = {
        MakeWave(16, 44100, {1, -1, 2}),
        MakeWave(16, 44100, {32767, -32768, 0, 7}, {-7, 0, -32768, 32767}),
        MakeWave(8, 22050, {-128, 127, 5}, {1, 2, 3}),
        MakeWave(16, 11025, {9}),
        EmptyWave(),
    };
    for (const WaveBuffer& sound : sounds) EXPECT_EQ(LongArrayToWave(Pack(sound)), sound);
}

TEST(LongArrayToWave, BlockOfOnlyItsLengthIsTheEmptySound) {
    // A last index of 0 is accepted as an empty sound, whereas a block with no values at all is
    // refused.
    EXPECT_EQ(LongArrayToWave(std::vector<int32_t>{0}), EmptyWave());
}

TEST(LongArrayToWave, DamagedBlocksAreRefusedWithADescription) {
    struct Case {
        const char* What;
        std::vector<int32_t> Block;
        const char* Mentions;
    };
    // The needed size is 5 + channels * (length / 2 + 1), so four mono frames need 8 values. For
    // the huge length it comes to 2147483653, which no longer fits into an int32_t.
    const Case cases[] = {
        {"nothing", {}, "block of 0 values"},
        {"cut inside the format", {3, 16, 1, 44100}, "block of 4 values"},
        {"12 bits", {6, 12, 1, 44100, 1, 0}, "12 bits"},
        {"three channels", {6, 16, 3, 44100, 1, 0}, "3 channels"},
        {"48000 Hz", {6, 16, 1, 48000, 1, 0}, "48000 Hz"},
        {"negative length", {6, 16, 1, 44100, -1, 0}, "length -1"},
        {"length beyond the block", {6, 16, 1, 44100, 4, 1, 2}, "length 4 needs 8 values, block holds 7"},
        {"right channel missing", {6, 16, 2, 44100, 2, 0x00020001, 0}, "length 2 needs 9 values"},
        {"huge length", {5, 16, 2, 44100, 0x7FFFFFFF, 0}, "length 2147483647 needs"},
    };
    for (const Case& c : cases) {
        try {
            LongArrayToWave(c.Block);
            ADD_FAILURE() << c.What << " was accepted";
        } catch (const RunTimeError& error) {
            EXPECT_NE(error.Description().find("Damaged sound data"), std::string::npos) << c.What;
            EXPECT_NE(error.Description().find(c.Mentions), std::string::npos) << error.Description();
        }
    }
}

TEST(LongArrayToWave, ValuesAfterTheSoundAreIgnored) {
    std::vector<int32_t> block = Pack(MakeWave(16, 44100, {4, 5}));
    // The first value still says 6 while the block now holds eight values, so the two need not
    // agree.
    block.push_back(12345);
    EXPECT_EQ(LongArrayToWave(block), MakeWave(16, 44100, {4, 5}));
}

}  // namespace
