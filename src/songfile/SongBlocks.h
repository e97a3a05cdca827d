#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Picture.h"

// Text and picture blocks of the song body.

// A text block: the count n of the integers after it, the text's length in bytes, then its Windows-1252
// bytes from the low byte of the first integer on, zero-padded to n - 1 integers. An empty text is 1, 0.
void Text_To_Longs(const std::string& text, std::vector<int32_t>& block);
// The most integers a text block of a song may count: a text of 64 KiB, more than any name, title or author
// typed in the program holds (at most 32,767 characters), and little enough to read at once.
inline constexpr int32_t LONGEST_TEXT_BLOCK = (64 << 10) / 4 + 2;
// The text of a block held in block[0..n]; throws when its length does not fit the block.
void Longs_To_Text(const std::vector<int32_t>& block, std::string& text);

// A picture block holds the 32x32 pixels column by column, each as red + 256 green + 65536 blue.
inline constexpr int PICTURE_SIDE = 32;
inline constexpr int32_t PICTURE_BLOCK_SIZE = PICTURE_SIDE * PICTURE_SIDE;

// Appends the picture as it shows on the white 32x32 scratch surface: unscaled at the top-left, cut or
// padded with white.
void AppendPictureBlock(std::vector<int32_t>& body, const Picture& picture);
// The picture of a block held in block[1..1024].
Picture PictureFromBlock(const std::vector<int32_t>& block);
