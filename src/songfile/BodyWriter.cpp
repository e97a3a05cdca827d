/*
 * Packs integers as little-endian bytes into a 1 MiB buffer and hands it to the file whenever it
 * is full. Finish must follow the last Put, or the remainder never reaches the file.
 */
#include "songfile/BodyWriter.h"

#include "platform/LittleEndian.h"

namespace {
constexpr size_t STAGE_BYTES = 1 << 20;
}  // namespace

std::string LittleEndianBytes(int32_t value) {
    std::string bytes(4, '\0');
    platform::StoreUint32(bytes.data(), static_cast<uint32_t>(value));
    return bytes;
}

BodyWriter::BodyWriter(platform::AtomicFileWriter* file) : file(file), staged(STAGE_BYTES, '\0') {}

void BodyWriter::Put(int32_t value) {
    platform::StoreUint32(staged.data() + used, static_cast<uint32_t>(value));
    used += 4;
    ++count;
    // Integers take 4 bytes, so used meets the size exactly, after 262,144 of them.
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
    if (file != nullptr) file->Write(std::string_view(staged.data(), used));
    used = 0;
}
