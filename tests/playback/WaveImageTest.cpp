/*
 * Checks the sample-to-WAV step that playback relies on. Each test gives BuildWaveImage a few
 * hand-made samples and compares bytes of the result at fixed offsets, or asks TailFrames how much
 * silence follows the sound. Samples and image both count from 1, so a leading 0 stands in each
 * sample list and a WAV file offset n is found at image[n + 1].
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/RunTimeError.h"
#include "playback/WaveImage.h"

namespace {

// Joins four little-endian bytes. The top byte is cast to unsigned first, since a byte of 128 or
// more shifted left by 24 would not fit a signed int.
uint32_t Read32(const std::vector<uint8_t>& image, size_t byte) {
    return image[byte] | image[byte + 1] << 8 | image[byte + 2] << 16 |
           static_cast<uint32_t>(image[byte + 3]) << 24;
}

TEST(WaveImage, MonoFrameCarriesHeaderSizesAndFiftyMillisecondTail) {
    const Samples left = {0, 0x1234};
    const std::vector<uint8_t> image = BuildWaveImage(16, 1, 44100, 1, left, {}, TailFrames(44100, false, 0));
    // One sound frame and 2205 tail frames of 2 bytes make 4412 data bytes; with the 44-byte
    // header that is 4456, and the RIFF size leaves out its first 8 bytes, giving 4448.
    ASSERT_EQ(image.size(), 1u + 4456u);
    EXPECT_EQ(Read32(image, 41), 4412u);
    EXPECT_EQ(Read32(image, 5), 4448u);
    EXPECT_EQ(std::string(image.begin() + 1, image.begin() + 5), "RIFF");
    EXPECT_EQ(std::string(image.begin() + 13, image.begin() + 17), "fmt ");
    EXPECT_EQ(std::string(image.begin() + 37, image.begin() + 41), "data");
    EXPECT_EQ(Read32(image, 25), 44100u);
    EXPECT_EQ(Read32(image, 29), 88200u);
    EXPECT_EQ(image[45], 0x34);
    EXPECT_EQ(image[46], 0x12);
    EXPECT_EQ(image.back(), 0);
}

TEST(WaveImage, StereoEightBitStoresUnsignedLeftBeforeRightAndSilenceAsMidpoint) {
    const Samples left = {0, -128};
    const Samples right = {0, 127};
    const std::vector<uint8_t> image = BuildWaveImage(8, 2, 11025, 1, left, right, 2);
    ASSERT_EQ(image.size(), 1u + 44u + 6u);
    EXPECT_EQ(image[33], 2) << "block align";
    EXPECT_EQ(image[35], 8) << "bits";
    // Signed samples are stored with 128 added: -128 becomes 0, 127 becomes 255, and silence
    // becomes 128.
    EXPECT_EQ(image[45], 0);
    EXPECT_EQ(image[46], 255);
    EXPECT_EQ(image[47], 128);
    EXPECT_EQ(image[50], 128);
}

// The players walk the image's chunks as other programs walk a file's: odd data ends in a zero pad byte
// that the RIFF size counts, while the silent tail before it stays at the 8-bit midpoint.
TEST(WaveImage, OddDataEndsInAPadByteTheRiffSizeCounts) {
    const Samples left = {0, 5};
    const std::vector<uint8_t> image = BuildWaveImage(8, 1, 11025, 1, left, {}, 2);
    ASSERT_EQ(image.size(), 1u + 44u + 3u + 1u);
    EXPECT_EQ(Read32(image, 41), 3u) << "data size";
    EXPECT_EQ(Read32(image, 5), 40u) << "RIFF size";
    EXPECT_EQ(image[45], 133);
    EXPECT_EQ(image[47], 128);
    EXPECT_EQ(image.back(), 0);
}

TEST(WaveImage, TailIsFiftyMillisecondsHalvesToEvenAndNoneWhenLooping) {
    // 50 ms of 22050 frames a second is 1102.5, which goes to the even 1102, and of 11025 is
    // 551.25.
    const struct {
        int32_t rate;
        bool looping;
        int32_t frames;
    } cases[] = {{44100, false, 2205}, {22050, false, 1102}, {11025, false, 551}, {44100, true, 0}};
    for (const auto& c : cases) EXPECT_EQ(TailFrames(c.rate, c.looping, 0), c.frames) << c.rate;
    // A looping sound gets its tail from the third argument, in milliseconds: 100 ms at 44100 is
    // 4410 frames, and a negative gap counts as none.
    EXPECT_EQ(TailFrames(44100, true, 100), 4410);
    EXPECT_EQ(TailFrames(44100, true, -5), 0);
}

TEST(WaveImage, BadSamplesAreRuntimeErrors) {
    // 200 is above 127, the largest signed 8-bit sample.
    const Samples loud = {0, 200};
    EXPECT_THROW(BuildWaveImage(8, 1, 11025, 1, loud, {}, 0), RunTimeError);
    const Samples shortArray = {0, 1};
    EXPECT_THROW(BuildWaveImage(16, 1, 44100, 2, shortArray, {}, 0), RunTimeError);
    EXPECT_THROW(BuildWaveImage(16, 2, 44100, 1, shortArray, {}, 0), RunTimeError) << "right channel missing";
}

}  // namespace
