#pragma once

#include <cstdint>
#include <vector>

#include "sound/WaveBuffer.h"

// Sounds for tests, written as the samples of frames 1..n (element 0 is added).
WaveBuffer MonoWave(const std::vector<int16_t>& samples, int32_t bits = 16, int32_t rate = 44100);
WaveBuffer StereoWave(const std::vector<int16_t>& left, const std::vector<int16_t>& right, int32_t bits = 16,
                      int32_t rate = 44100);
// A sound of n frames whose every sample (both channels of a stereo sound) is value.
WaveBuffer ConstantWave(int32_t frames, int16_t value, int32_t channels = 2);
// Frames 1..Length of one channel, without element 0.
std::vector<int16_t> Frames(const std::vector<int16_t>& channel, int32_t length);
