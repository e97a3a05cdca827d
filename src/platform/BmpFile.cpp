/*
 * Builds a bitmap file in memory: the file header, the info header, then the pixel rows. Fields
 * are appended strictly in file order, so each Put16 or Put32 also fixes where the next field
 * lands.
 */
#include "platform/BmpFile.h"

#include <cstdint>

#include "platform/LittleEndian.h"

namespace platform {
namespace {
constexpr uint32_t FILE_HEADER_BYTES = 14;
constexpr uint32_t INFO_HEADER_BYTES = 40;
constexpr uint16_t BITS_PER_PIXEL = 24;
// 96 dots per inch.
constexpr uint32_t PIXELS_PER_METRE = 3780;

void Put16(std::string& bytes, uint16_t value) { AppendLittleEndian(bytes, value, 2); }

void Put32(std::string& bytes, uint32_t value) { AppendLittleEndian(bytes, value, 4); }
}  // namespace

std::string BmpBytes(const Picture& picture) {
    const auto width = static_cast<uint32_t>(picture.Width);
    const auto height = static_cast<uint32_t>(picture.Height);
    // Rows are padded to whole 4-byte words.
    const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    // The padding counts towards the size: a picture 5 wide takes (15 + 3) / 4 * 4 = 16 bytes a
    // row, so 3 rows take 48.
    const uint32_t pixelBytes = rowBytes * height;
    std::string bytes = "BM";
    Put32(bytes, FILE_HEADER_BYTES + INFO_HEADER_BYTES + pixelBytes);
    Put32(bytes, 0);
    Put32(bytes, FILE_HEADER_BYTES + INFO_HEADER_BYTES);
    Put32(bytes, INFO_HEADER_BYTES);
    Put32(bytes, width);
    // A positive height declares the bottom row first, which the row loop must match.
    Put32(bytes, height);
    Put16(bytes, 1);
    Put16(bytes, BITS_PER_PIXEL);
    Put32(bytes, 0);
    Put32(bytes, pixelBytes);
    Put32(bytes, PIXELS_PER_METRE);
    Put32(bytes, PIXELS_PER_METRE);
    Put32(bytes, 0);
    Put32(bytes, 0);
    // Bottom row first, each pixel blue, green, red.
    for (int y = picture.Height - 1; y >= 0; --y) {
        const size_t rowStart = bytes.size();
        for (int x = 0; x < picture.Width; ++x) {
            const uint32_t rgb = picture.At(x, y);
            bytes.push_back(static_cast<char>(rgb & 0xFF));
            bytes.push_back(static_cast<char>((rgb >> 8) & 0xFF));
            bytes.push_back(static_cast<char>((rgb >> 16) & 0xFF));
        }
        // Zeros fill the row up to rowBytes; at width 5 that is one byte after 15 of colour.
        bytes.resize(rowStart + rowBytes, '\0');
    }
    return bytes;
}

}  // namespace platform
