#pragma once

#include <limits>
#include <string>

#include "core/WaveBuffer.h"
#include "sound/WaveFile.h"

// A wave file's whole sound, or its format and Length alone with headerOnly, read through the program's
// own loaders; the empty sound wherever they give none.
inline WaveBuffer ReadWaveFile(const std::string& path, bool headerOnly) {
    if (headerOnly) return LoadWaveHeader(path).value_or(EmptyWave());
    return LoadWaveStart(path, std::numeric_limits<int32_t>::max());
}
