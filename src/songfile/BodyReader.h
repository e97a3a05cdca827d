#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Walks the integers of a song body from L[1] on. Every count is checked against what is left of the
// body before anything is sized, so a damaged or hostile file fails with a description instead of
// reading past the body or making the program allocate more than the file itself holds.
class BodyReader {
public:
    // bytes are the little-endian integers L[0..N] of the body.
    explicit BodyReader(std::string_view bytes);

    // The body that starts at byte offset start of the file, after checking that its N fits the file.
    static BodyReader FromFile(std::string_view file, size_t start);

    int32_t Next();
    // A count read from the body that must be at least minimum and whose items of itemSize integers
    // each must still be in the body.
    int32_t NextCount(int32_t minimum, int64_t itemSize);
    // count integers as an array sized 0..count with element 0 unused.
    std::vector<int32_t> NextArray(int32_t count);
    // A block that starts with the count k of the integers after it: the k + 1 integers, count first.
    std::vector<int32_t> NextBlock(int32_t minimumCount);
    int64_t Left() const;

private:
    int32_t Integer(int64_t index) const;

    std::string_view bytes;
    int64_t next = 1;
};

// Fails the read of a damaged song body.
[[noreturn]] void DamagedSongBody();

// Reads the integer stored little-endian at bytes[offset..offset+3].
int32_t ReadLittleEndian(std::string_view bytes, size_t offset);
