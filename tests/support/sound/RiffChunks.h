#pragma once

#include <cstdint>
#include <string>

// What a RIFF file breaks of the format's own rules, read from its bytes alone: the RIFF size counts
// everything after it, every chunk fits in the file, and a chunk of odd length is followed by one zero
// pad byte, so the next chunk starts at an even offset. "" when the file keeps to them.
inline std::string RiffLayoutFault(const std::string& bytes) {
    auto at32 = [&](size_t offset) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value |= uint32_t{static_cast<uint8_t>(bytes[offset + i])} << (8 * i);
        return value;
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0) return "no RIFF header";
    if (at32(4) != bytes.size() - 8) {
        return "RIFF size " + std::to_string(at32(4)) + " for " + std::to_string(bytes.size() - 8) +
               " bytes after it";
    }
    size_t offset = 12;
    while (offset < bytes.size()) {
        if (bytes.size() - offset < 8) return "a piece of a chunk header at " + std::to_string(offset);
        const std::string tag = bytes.substr(offset, 4);
        const uint64_t size = at32(offset + 4);
        const uint64_t end = offset + 8 + size;
        if (end > bytes.size()) return "chunk '" + tag + "' runs past the end of the file";
        if (size % 2 == 1 && (end == bytes.size() || bytes[end] != '\0'))
            return "chunk '" + tag + "' of odd length " + std::to_string(size) + " without a zero pad byte";
        offset = static_cast<size_t>(end + size % 2);
    }
    return "";
}
