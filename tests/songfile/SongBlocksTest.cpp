/*
 * Pins down how texts, pictures and sounds are laid out as 32-bit integers in a song body, and how
 * the body is read back. The block tests convert a value, compare the exact integers and mostly
 * convert them back. The BodyReader tests build file bytes with LittleEndian and check that counts
 * which do not fit what is left raise RunTimeError. The last part also measures the memory lent
 * out by the shared sound pages, before, during and after two blocks are held.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/SoundMemory.h"
#include "platform/RunTimeError.h"
#include "songfile/BodyReader.h"
#include "songfile/SongBlocks.h"
#include "sound/SoundPacking.h"

namespace {

TEST(TextBlock, SizesFollowTheLengthRoundedHalfToEven) {
    // The pairs follow n = 2 + length / 4 with halves going to the even number: length 6 gives
    // 1.5, rounded to 2, so n is 4, and length 10 gives 2.5, also rounded to 2, so n is 4 again.
    const std::pair<size_t, int32_t> cases[] = {{1, 2},  {2, 2},  {3, 3},  {5, 3},  {6, 4}, {10, 4},
                                                {11, 5}, {13, 5}, {14, 6}, {18, 6}, {19, 7}};
    for (const auto& [length, n] : cases) {
        const std::string text(length, 'x');
        std::vector<int32_t> block;
        Text_To_Longs(text, block);
        ASSERT_EQ(block.size(), static_cast<size_t>(n) + 1) << length;
        EXPECT_EQ(block[0], n);
        EXPECT_EQ(block[1], static_cast<int32_t>(length));
        // After the length integer there is room for the text and at least two more bytes; length
        // 10 just meets this with 12 bytes.
        EXPECT_GE(4 * (n - 1), static_cast<int32_t>(length) + 2);
        std::string back;
        Longs_To_Text(block, back);
        EXPECT_EQ(back, text);
    }
}

TEST(TextBlock, BytesInTextOrderAsWindows1252) {
    std::vector<int32_t> block;
    Text_To_Longs("Caf\xC3\xA9!", block);  // UTF-8 e acute becomes the single byte 0xE9
    // The first byte of the text is the lowest byte of its integer, so 43 61 66 E9 reads as
    // 0xE9666143. The length counts the 5 converted bytes, not the 6 of the UTF-8 text.
    EXPECT_EQ(block, (std::vector<int32_t>{3, 5, static_cast<int32_t>(0xE9666143), 0x21}));
    std::string back;
    Longs_To_Text(block, back);
    EXPECT_EQ(back, "Caf\xC3\xA9!");
    // Empty text is a case of its own: the length is the only integer, where the rounding rule
    // would give a count of 2.
    Text_To_Longs("", block);
    EXPECT_EQ(block, (std::vector<int32_t>{1, 0}));
}

TEST(TextBlock, LengthBeyondItsRoomIsDamage) {
    std::string text;
    // One integer has room for 4 bytes, so a length of 5 is refused; a block of count 0 lacks even
    // the length. A negative length is not refused but gives an empty text.
    EXPECT_THROW(Longs_To_Text({2, 5, 0x41414141}, text), RunTimeError);
    EXPECT_THROW(Longs_To_Text({0}, text), RunTimeError);
    Longs_To_Text({2, -3, 0x41414141}, text);
    EXPECT_EQ(text, "");
}

TEST(PictureBlock, SmallPictureIsPaddedWhiteColumnByColumn) {
    Picture picture = Picture::Filled(16, 16, 0x0000FF);  // blue
    picture.Set(3, 1, 0xFF0000);                          // one red pixel at column 3, row 1
    std::vector<int32_t> block;
    AppendPictureBlock(block, picture);
    ASSERT_EQ(block.size(), 1024u);
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            // The picture holds red in the high byte and the block holds it in the low byte, so
            // blue 0x0000FF is stored as 0xFF0000. Columns follow one another, which puts the red
            // pixel at 32 * 3 + 1 = 97.
            const int32_t expected = x >= 16 || y >= 16 ? 0xFFFFFF : (x == 3 && y == 1 ? 0x0000FF : 0xFF0000);
            ASSERT_EQ(block[32 * x + y], expected) << x << "," << y;
        }
    }
    // PictureFromBlock takes an array whose pixels start at index 1, so an unused first entry is
    // put in front.
    block.insert(block.begin(), 0);
    EXPECT_EQ(PictureFromBlock(block), PlaceOnSurface(picture, 32, 32, 0xFFFFFF));
}

TEST(PictureBlock, LargePictureIsCutAndMissingPictureIsWhite) {
    Picture large = Picture::Filled(40, 50, 0x00FF00);
    std::vector<int32_t> block;
    AppendPictureBlock(block, large);
    AppendPictureBlock(block, Picture{});
    ASSERT_EQ(block.size(), 2048u);
    EXPECT_EQ(std::count(block.begin(), block.begin() + 1024, 0x00FF00), 1024);
    EXPECT_EQ(std::count(block.begin() + 1024, block.end(), 0xFFFFFF), 1024);
}

std::string LittleEndian(const std::vector<int32_t>& values) {
    std::string bytes;
    for (const int32_t v : values) {
        // The cast to unsigned makes the shift bring in zeros for negative values too.
        for (int b = 0; b < 4; ++b) bytes += static_cast<char>(static_cast<uint32_t>(v) >> (8 * b));
    }
    return bytes;
}

TEST(BodyReader, CountsAreCheckedAgainstWhatIsLeft) {
    // The body starts at offset 2, behind "xx", and its first integer says that 5 more belong to
    // it. The four bytes of "tail" would make one more integer, so reading too far would not run
    // off the file and has to be stopped by the count.
    const std::string file = "xx" + LittleEndian({5, 3, 7, 8, 9, -1}) + "tail";
    BodyReader body = BodyReader::FromFile(file, 2);
    EXPECT_EQ(body.Left(), 5);
    EXPECT_THROW(body.NextCount(1, 2), RunTimeError) << "3 items of 2 integers in 4";

    BodyReader again = BodyReader::FromFile(file, 2);
    // The array comes back with a 0 in front, so its items count from 1. The next integer, 8, then
    // claims more than the 2 that remain.
    EXPECT_EQ(again.NextArray(2), (std::vector<int32_t>{0, 3, 7}));
    EXPECT_THROW(again.NextBlock(0), RunTimeError) << "a block of 8 in 2";

    BodyReader last = BodyReader::FromFile(file, 2);
    for (int32_t expected : {3, 7, 8, 9, -1}) EXPECT_EQ(last.Next(), expected);
    EXPECT_THROW(last.Next(), RunTimeError) << "nothing is read past the body";
}

size_t LentSoundBytes() { return SoundPages().HeldBytes() - SoundPages().IdleBytes(); }

// Two blocks of a recording's size, read into the sound pages one after the other: each keeps its own
// integers in memory of its own, and the pages go back when the blocks are dropped.
TEST(BodyReader, SoundBlocksInTheSoundPagesKeepTheirIntegersApartAndGiveThePagesBack) {
    constexpr int32_t COUNT = 700000;
    std::vector<int32_t> values;
    for (const int32_t sign : {1, -1}) {
        values.push_back(COUNT);
        // The product reaches about 5.5 billion, hence the 64-bit arithmetic. Values within a
        // block do not repeat and the second block is negative, so an integer in the wrong place
        // shows up.
        for (int32_t i = 1; i <= COUNT; ++i)
            values.push_back(sign * static_cast<int32_t>(int64_t{i} * 7919 % 1000003));
    }
    const std::string file = LittleEndian({static_cast<int32_t>(values.size())}) + LittleEndian(values);
    const size_t lentBefore = LentSoundBytes();
    {
        BodyReader body = BodyReader::FromFile(file, 0);
        const PackedSound first = body.NextBlock<PackedSound>(0);
        const PackedSound second = body.NextBlock<PackedSound>(0);
        // A block keeps its count at index 0, so each takes 700001 integers, together 5600008
        // bytes.
        EXPECT_GE(LentSoundBytes() - lentBefore, 2 * (COUNT + 1) * sizeof(int32_t));
        ASSERT_EQ(first.size() + second.size(), values.size());
        EXPECT_TRUE(std::equal(first.begin(), first.end(), values.begin()));
        EXPECT_TRUE(std::equal(second.begin(), second.end(), values.begin() + COUNT + 1));
        EXPECT_TRUE(first.data() + first.size() <= second.data() ||
                    second.data() + second.size() <= first.data());
    }
    EXPECT_EQ(LentSoundBytes(), lentBefore);
}

TEST(BodyReader, BodyMustFitTheFile) {
    // The count promises 6 integers where 5 follow. Below, a negative count, a file shorter than
    // one integer and a start past the end are refused as well, while a count of 0 is a valid
    // empty body.
    EXPECT_THROW(BodyReader::FromFile(LittleEndian({6, 0, 0, 0, 0, 0}), 0), RunTimeError);
    EXPECT_THROW(BodyReader::FromFile(LittleEndian({-1, 0}), 0), RunTimeError);
    EXPECT_THROW(BodyReader::FromFile("abc", 0), RunTimeError);
    EXPECT_THROW(BodyReader::FromFile("abc", 9), RunTimeError);
    EXPECT_EQ(BodyReader::FromFile(LittleEndian({0}), 0).Left(), 0);
}

}  // namespace
