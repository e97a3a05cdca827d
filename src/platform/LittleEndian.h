#pragma once

#include <cstdint>
#include <string>

// Every file and image the program exchanges stores its numbers least significant byte first. Each is
// written as one expression so the compiler makes a single load or store of it on such machines.
namespace platform {

inline uint16_t LoadUint16(const void* at) {
    const auto* b = static_cast<const unsigned char*>(at);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

inline uint32_t LoadUint32(const void* at) {
    const auto* b = static_cast<const unsigned char*>(at);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

inline void StoreUint16(void* at, uint16_t value) {
    auto* b = static_cast<unsigned char*>(at);
    b[0] = static_cast<unsigned char>(value);
    b[1] = static_cast<unsigned char>(value >> 8);
}

inline void StoreUint32(void* at, uint32_t value) {
    auto* b = static_cast<unsigned char*>(at);
    b[0] = static_cast<unsigned char>(value);
    b[1] = static_cast<unsigned char>(value >> 8);
    b[2] = static_cast<unsigned char>(value >> 16);
    b[3] = static_cast<unsigned char>(value >> 24);
}

// Appends the low byteCount bytes of the value.
inline void AppendLittleEndian(std::string& bytes, uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace platform
