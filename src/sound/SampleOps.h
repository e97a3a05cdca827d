#pragma once

#include <cstdint>

#include "sound/WaveBuffer.h"

// Small operations on whole sounds. Each reads its sound argument and gives a new sound; computed samples
// are rounded half to even and clamped to the full-scale range of the sound's bit depth.

// Throws RunTimeError (subscript out of range) when a channel in use holds fewer than Length samples, so
// a damaged record fails instead of being read out of bounds. An empty sound passes whatever it holds.
void RequireSamples(const WaveBuffer& sound);

// The formats a sound may have in a file: 8 or 16 bits, 1 or 2 channels, 11025, 22050 or 44100 Hz.
bool IsValidBits(int32_t bits);
bool IsValidChannels(int32_t channels);
bool IsValidSampleRate(int32_t rate);

// Rounds half to even and clamps to -128..127 for 8 bits, -32768..32767 for any other depth.
int16_t ToSample(double value, int32_t bits);

// The sound with the given channel count (0 means WaveChannels). Only 1 <-> 2 converts.
WaveBuffer ConvertChannels(const WaveBuffer& sound, int32_t channelCount);
// A stereo sound cross-mixed by side percent: positive moves that share of the left into the right.
WaveBuffer ApplySide(const WaveBuffer& sound, int32_t side);
// Scaled by volume percent and clamped to limit percent of full scale (a limit of 0 means full scale).
WaveBuffer ApplyVolume(const WaveBuffer& sound, int32_t volume, int32_t limit);
// The default beat: 0.2 s of a tone rising from 650 to 700 Hz and fading out, in the working format.
WaveBuffer GenerateSine();
