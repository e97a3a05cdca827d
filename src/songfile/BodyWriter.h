#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"

// Streams the integers of a song body little-endian into the file through a small staging buffer, so a
// song of many embedded sounds never needs a second copy of itself in memory.
class BodyWriter {
public:
    // Without a file it only counts the integers, to tell how large a song's file would be.
    explicit BodyWriter(platform::AtomicFileWriter* file);

    void Put(int32_t value);
    void Put(const std::vector<int32_t>& values);
    // Writes what is staged; the number of integers written so far.
    int64_t Finish();

private:
    void Flush();

    platform::AtomicFileWriter* file;
    std::string staged;
    size_t used = 0;
    int64_t count = 0;
};

// The integer as its four little-endian bytes.
std::string LittleEndianBytes(int32_t value);
