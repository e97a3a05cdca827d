#pragma once

#include <cstdint>
#include <vector>

#include "core/WaveBuffer.h"

// Sounds written the way the program holds them: samples from index 1, element 0 holding 0.
inline WaveBuffer MakeWave(int32_t bits, int32_t rate, const Samples& left, const Samples& right = {}) {
    WaveBuffer wave;
    wave.Bits = bits;
    wave.Channels = right.empty() ? 1 : 2;
    wave.SampleRate = rate;
    wave.Length = static_cast<int32_t>(left.size());
    wave.LeftData = {0};
    wave.LeftData.insert(wave.LeftData.end(), left.begin(), left.end());
    wave.RightData = {0};
    wave.RightData.insert(wave.RightData.end(), right.begin(), right.end());
    return wave;
}

// The samples 1..Length of one channel.
inline Samples Frames(const Samples& channel, int32_t length) {
    return Samples(channel.begin() + 1, channel.begin() + 1 + length);
}
