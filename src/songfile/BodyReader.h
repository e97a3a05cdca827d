#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Fails the read of a damaged song body.
[[noreturn]] void DamagedSongBody();

// Walks the integers of a song body from L[1] on. Every count is checked against what is left of the
// body before anything is sized, so a damaged or hostile file fails with a description instead of
// reading past the body or making the program allocate more than the file itself holds.
class BodyReader {
public:
    // bytes are the little-endian integers L[0..N] of the body.
    explicit BodyReader(std::string_view bytes);

    // The body that starts at byte offset start of the file, after checking that its N fits the file.
    static BodyReader FromFile(std::string_view file, size_t start);

    // From now on every array is weighed before it is taken: weigh gets its bytes and may refuse by
    // throwing.
    void WeighArrays(std::function<void(int64_t bytes)> weigh);

    int32_t Next();
    // A count read from the body that must be at least minimum and whose items of itemSize integers
    // each must still be in the body.
    int32_t NextCount(int32_t minimum, int64_t itemSize);
    // count integers as an array sized 0..count with element 0 unused. Each element is written once, so
    // an array of the sound pages, whose fresh pages are dear to touch, is not cleared first.
    template <typename Array = std::vector<int32_t>>
    Array NextArray(int32_t count) {
        if (count < 0 || count > Left()) DamagedSongBody();
        if (weigh) weigh((int64_t{count} + 1) * int64_t{sizeof(typename Array::value_type)});
        Array array;
        array.reserve(static_cast<size_t>(count) + 1);
        array.push_back(0);
        for (int32_t i = 1; i <= count; ++i) array.push_back(Integer(next++));
        return array;
    }
    // A block that starts with the count k of the integers after it: the k + 1 integers, count first. A
    // count beyond maximumCount is damage.
    template <typename Array = std::vector<int32_t>>
    Array NextBlock(int32_t minimumCount, int32_t maximumCount = INT32_MAX) {
        const int32_t count = NextCount(minimumCount, 1);
        if (count > maximumCount) DamagedSongBody();
        Array block = NextArray<Array>(count);
        block[0] = count;
        return block;
    }
    int64_t Left() const;

private:
    int32_t Integer(int64_t index) const;

    std::string_view bytes;
    int64_t next = 1;
    std::function<void(int64_t)> weigh;
};

// Reads the integer stored little-endian at bytes[offset..offset+3].
int32_t ReadLittleEndian(std::string_view bytes, size_t offset);
