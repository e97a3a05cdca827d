/*
 * Packs 32-bit integers into four bytes each, lowest byte first, and gathers them in a buffer that
 * goes to the file whenever it is full. Finish writes the part-filled rest and returns how many
 * integers were put, not bytes.
 */
#include "songs/BodyWriter.h"

namespace {
constexpr size_t STAGE_BYTES = 1 << 20;

// Written as one expression so the compiler turns it into a single store on little-endian machines.
void StoreLittleEndian(char* at, int32_t value) {
    // Shifting the unsigned form keeps negative values well defined: -2 is stored as FE FF FF FF.
    const auto bits = static_cast<uint32_t>(value);
    auto* b = reinterpret_cast<unsigned char*>(at);
    b[0] = static_cast<unsigned char>(bits);
    b[1] = static_cast<unsigned char>(bits >> 8);
    b[2] = static_cast<unsigned char>(bits >> 16);
    b[3] = static_cast<unsigned char>(bits >> 24);
}
}  // namespace

std::string LittleEndianBytes(int32_t value) {
    std::string bytes(4, '\0');
    StoreLittleEndian(bytes.data(), value);
    return bytes;
}

BodyWriter::BodyWriter(platform::AtomicFileWriter& file) : file(file), staged(STAGE_BYTES, '\0') {}

void BodyWriter::Put(int32_t value) {
    StoreLittleEndian(staged.data() + used, value);
    used += 4;
    ++count;
    // The buffer size is a multiple of 4, so used meets it exactly and a store never crosses the
    // end.
    if (used == staged.size()) Flush();
}

void BodyWriter::Put(const std::vector<int32_t>& values) {
    for (const int32_t value : values) Put(value);
}

int64_t BodyWriter::Finish() {
    Flush();
    return count;
}

void BodyWriter::Flush() {
    file.Write(std::string_view(staged.data(), used));
    used = 0;
}
