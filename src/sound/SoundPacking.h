#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/WaveBuffer.h"

// A sound as a block of 32-bit integers inside a song file: element 0 is the index of the block's last
// element, then Bits, Channels, SampleRate and Length, then each channel's samples 1..Length as
// little-endian 16-bit pairs (the earlier frame in the low half), zero-padded to Length / 2 + 1 integers.

// Fills block (resized) with the packed sound.
void WaveToLongArray(const WaveBuffer& sound, std::vector<int32_t>& block);

// A block read from a song file to be unpacked: it lives in the sound pages, as the sound will.
using PackedSound = std::vector<int32_t, SoundAllocator<int32_t>>;

// The sound of a block cut from a song file. A block whose format or stored length does not fit what it
// holds is damaged: RunTimeError with a description.
WaveBuffer LongArrayToWave(std::span<const int32_t> block);
