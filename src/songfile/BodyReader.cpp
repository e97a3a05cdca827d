/*
 * Reads a song body as little-endian 32-bit integers through a cursor over borrowed bytes, which
 * must outlive the reader; running past the end in Next and bad counts throw the same
 * RunTimeError.
 */
#include "songfile/BodyReader.h"

#include "platform/LittleEndian.h"
#include "platform/RunTimeError.h"

void DamagedSongBody() { throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range"); }

int32_t ReadLittleEndian(std::string_view bytes, size_t offset) {
    return static_cast<int32_t>(platform::LoadUint32(bytes.data() + offset));
}

BodyReader::BodyReader(std::string_view bytes) : bytes(bytes) {}

BodyReader BodyReader::FromFile(std::string_view file, size_t start) {
    if (start > file.size() || file.size() - start < 4) DamagedSongBody();
    const int64_t n = ReadLittleEndian(file, start);
    // The first integer is the index of the last one, counting itself as 0: n = 2 means 3
    // integers, 12 bytes.
    if (n < 0 || (n + 1) * 4 > static_cast<int64_t>(file.size() - start)) DamagedSongBody();
    return BodyReader(file.substr(start, static_cast<size_t>(n + 1) * 4));
}

void BodyReader::WeighArrays(std::function<void(int64_t bytes)> weighWith) { weigh = std::move(weighWith); }

int64_t BodyReader::Left() const { return static_cast<int64_t>(bytes.size() / 4) - next; }

int32_t BodyReader::Integer(int64_t index) const {
    return ReadLittleEndian(bytes, static_cast<size_t>(index) * 4);
}

int32_t BodyReader::Next() {
    if (Left() < 1) DamagedSongBody();
    return Integer(next++);
}

int32_t BodyReader::NextCount(int32_t minimum, int64_t itemSize) {
    const int32_t count = Next();
    // itemSize counts integers, not bytes: 5 items of 3 need 15 left after the count.
    if (count < minimum || static_cast<int64_t>(count) * itemSize > Left()) DamagedSongBody();
    return count;
}
