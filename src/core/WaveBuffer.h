#pragma once

#include <cstdint>

#include "core/SoundMemory.h"

// One sound in memory. Samples sit at indexes 1..Length of each channel array; element 0 is not a sample.
// 8-bit sounds are held signed (-128..127). RightData is used only when Channels is 2.
struct WaveBuffer {
    int32_t Bits = 0;
    int32_t Channels = 0;
    int32_t SampleRate = 0;
    Samples LeftData;
    Samples RightData;
    int32_t Length = 0;

    bool operator==(const WaveBuffer&) const = default;
};

// The working sound format of every rendered and recorded sound, fixed at start-up.
extern int32_t WaveSampleRate;
extern int32_t WaveBits;
extern int32_t WaveChannels;

// The empty sound (Length 0) in the working format.
WaveBuffer EmptyWave();
