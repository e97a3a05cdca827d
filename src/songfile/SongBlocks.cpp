/*
 * Converts texts and pictures to and from the integers of a song body. Text goes from UTF-8
 * through Windows-1252 into four bytes per integer; a picture takes one integer per pixel with red
 * and blue swapped. Each pair of functions must keep the same layout, or saved songs no longer
 * read back.
 */
#include "songfile/SongBlocks.h"

#include "platform/LittleEndian.h"
#include "platform/TextRuntime.h"
#include "platform/Win1252.h"
#include "songfile/BodyReader.h"

namespace {

constexpr uint32_t SCRATCH_BACK_RGB = 0xFFFFFF;
constexpr uint32_t COLOUR_MASK = 0xFFFFFF;

// The file keeps red in the low byte; swapping red and blue is its own inverse.
uint32_t SwapRedBlue(uint32_t colour) { return RgbFromBgr(colour & COLOUR_MASK); }

}  // namespace

void Text_To_Longs(const std::string& text, std::vector<int32_t>& block) {
    const std::string bytes = platform::Utf8ToWin1252(text);
    if (bytes.empty()) {
        block = {1, 0};
        return;
    }
    const auto len = static_cast<int32_t>(bytes.size());
    // Halves to even keeps the block sizes of files written so far (len 10 gives 4 integers after the count).
    const auto n = static_cast<int32_t>(RoundHalfEven(len / 4.0 + 2));
    // For 10 bytes, 10 / 4.0 + 2 = 4.5 rounds to 4, giving 5 integers; the text padded to 12 bytes
    // fills block[2..4] exactly. For 6 bytes, 3.5 rounds to 4 and one integer stays zero.
    block.assign(static_cast<size_t>(n) + 1, 0);
    block[0] = n;
    block[1] = len;
    std::string padded = bytes;
    padded.resize((bytes.size() + 3) / 4 * 4, '\0');
    for (size_t i = 0; i < padded.size(); i += 4)
        block[2 + i / 4] = static_cast<int32_t>(platform::LoadUint32(padded.data() + i));
}

void Longs_To_Text(const std::vector<int32_t>& block, std::string& text) {
    if (block.size() < 2) DamagedSongBody();
    const int32_t len = block[1];
    if (len <= 0) {
        text.clear();
        return;
    }
    // Count and length take two integers, so a block of 5 holds at most 12 bytes of text.
    if (len > 4 * (static_cast<int64_t>(block.size()) - 2)) DamagedSongBody();
    // Rounded up so that whole integers can be stored; the padding is cut off afterwards.
    std::string bytes((static_cast<size_t>(len) + 3) / 4 * 4, '\0');
    for (size_t i = 0; i < bytes.size(); i += 4)
        platform::StoreUint32(bytes.data() + i, static_cast<uint32_t>(block[2 + i / 4]));
    bytes.resize(static_cast<size_t>(len));
    text = platform::Win1252ToUtf8(bytes);
}

void AppendPictureBlock(std::vector<int32_t>& body, const Picture& picture) {
    const Picture surface = PlaceOnSurface(picture, PICTURE_SIDE, PICTURE_SIDE, SCRATCH_BACK_RGB);
    for (int x = 0; x < PICTURE_SIDE; ++x) {
        for (int y = 0; y < PICTURE_SIDE; ++y)
            body.push_back(static_cast<int32_t>(SwapRedBlue(surface.At(x, y))));
    }
}

Picture PictureFromBlock(const std::vector<int32_t>& block) {
    Picture picture = Picture::Filled(PICTURE_SIDE, PICTURE_SIDE, SCRATCH_BACK_RGB);
    // Starts at 1 because NextArray puts an unused element in front, which AppendPictureBlock does
    // not write.
    size_t next = 1;
    for (int x = 0; x < PICTURE_SIDE; ++x) {
        for (int y = 0; y < PICTURE_SIDE; ++y)
            picture.Set(x, y, SwapRedBlue(static_cast<uint32_t>(block[next++])));
    }
    return picture;
}
