#pragma once

#include <cstdint>
#include <vector>

#include "core/SoundMemory.h"

// Bytes of the RIFF/WAVE header in front of the samples.
inline constexpr int32_t WAVE_HEADER_BYTES = 44;

// The RIFF/WAVE image of a sound, element 0 unused and byte 1 the first of the image: a 44-byte header
// and the frames, left before right, followed by tailFrames of silence and, after an odd number of data
// bytes, the pad byte. Throws RunTimeError when a sample array is shorter than the frames or an 8-bit
// sample lies outside -128..127.
std::vector<uint8_t> BuildWaveImage(int32_t bits, int32_t channels, int32_t sampleRate, int32_t frames,
                                    const Samples& left, const Samples& right, int32_t tailFrames);

// Silent frames after the sound: 50 ms for a plain play, the loop gap for a looping one.
int32_t TailFrames(int32_t sampleRate, bool looping, int32_t loopGapMs);
