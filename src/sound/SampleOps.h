#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/WaveBuffer.h"

// Small operations on whole sounds. Each takes its sound by value and gives the changed sound, so a caller
// that moves a sound in has it changed in place instead of copied; computed samples are rounded half to
// even and clamped to the full-scale range of the sound's bit depth.

// Throws RunTimeError (subscript out of range) when a channel in use holds fewer than Length samples, so
// a damaged record fails instead of being read out of bounds. An empty sound passes whatever it holds.
void RequireSamples(const WaveBuffer& sound);

// The formats a sound may have in a file: 8 or 16 bits, 1 or 2 channels, 11025, 22050 or 44100 Hz.
bool IsValidBits(int32_t bits);
bool IsValidChannels(int32_t channels);
bool IsValidSampleRate(int32_t rate);

// The full-scale range of a bit depth: -128..127 for 8 bits, -32768..32767 for any other depth.
inline double FullScaleLow(int32_t bits) { return bits == 8 ? -128 : -32768; }
inline double FullScaleHigh(int32_t bits) { return bits == 8 ? 127 : 32767; }

// Rounds half to even and clamps to the full scale of the bit depth. It runs once for every computed
// sample, so it is inline and written so that loops over samples can be vectorised: clamping first gives
// the same result because the bounds are whole numbers, and adding then taking away 1.5 x 2^52 leaves a
// double with no fraction bits, rounded half to even in the default rounding mode, which the conversion
// then takes exactly.
inline int16_t ToSample(double value, int32_t bits) {
    constexpr double ROUNDER = 6755399441055744.0;
    const double clamped = std::clamp(value, FullScaleLow(bits), FullScaleHigh(bits));
    return static_cast<int16_t>(static_cast<int32_t>((clamped + ROUNDER) - ROUNDER));
}

// The sound with the given channel count (0 means WaveChannels). Only 1 <-> 2 converts.
WaveBuffer ConvertChannels(WaveBuffer sound, int32_t channelCount);
// A stereo sound cross-mixed by side percent: positive moves that share of the left into the right.
WaveBuffer ApplySide(WaveBuffer sound, int32_t side);
// A copy of the sound cross-mixed as ApplySide does when a side is given, then scaled by volume percent
// (when given) and clamped to limit percent of full scale (a limit of 0 means full scale); each sample
// of the new sound is written once.
WaveBuffer SidedAndScaled(const WaveBuffer& sound, std::optional<int32_t> side, std::optional<int32_t> volume,
                          int32_t limit);
// The default beat: 0.2 s of a tone rising from 650 to 700 Hz and fading out, in the working format.
WaveBuffer GenerateSine();
