#pragma once

#include <cstdint>

#include "core/WaveBuffer.h"

// Plays the sound faster or slower by whole semitones, like a tape at another speed: a higher pitch
// also makes it shorter. New samples come from a cubic curve through the neighbouring samples.
// A sound of fewer than two frames gives an empty sound in its own format.
WaveBuffer ShiftPitch(const WaveBuffer& sound, int32_t semitones);
