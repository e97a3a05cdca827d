#pragma once

#include <cstdint>

#include "core/WaveBuffer.h"

// The sound at the target bit depth and sample rate (0 means the working format's). Bits convert between
// 8 and 16; the rate converts only by factors of 2 and 4, otherwise the sound keeps its own rate. The
// channel count is not touched.
WaveBuffer ConvertWaveFormat(const WaveBuffer& sound, int32_t targetRate, int32_t targetBits);
