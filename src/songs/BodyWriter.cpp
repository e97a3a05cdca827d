#include "songs/BodyWriter.h"

namespace {
constexpr size_t STAGE_BYTES = 1 << 20;

void AppendLittleEndian(std::string& bytes, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    const char four[] = {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
                         static_cast<char>(bits >> 24)};
    bytes.append(four, 4);
}
}  // namespace

std::string LittleEndianBytes(int32_t value) {
    std::string bytes;
    AppendLittleEndian(bytes, value);
    return bytes;
}

BodyWriter::BodyWriter(platform::AtomicFileWriter& file) : file(file) { staged.reserve(STAGE_BYTES + 4); }

void BodyWriter::Put(int32_t value) {
    AppendLittleEndian(staged, value);
    ++count;
    if (staged.size() >= STAGE_BYTES) {
        file.Write(staged);
        staged.clear();
    }
}

void BodyWriter::Put(const std::vector<int32_t>& values) {
    for (const int32_t value : values) Put(value);
}

int64_t BodyWriter::Finish() {
    file.Write(staged);
    staged.clear();
    return count;
}
