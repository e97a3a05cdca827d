#pragma once

#include "core/WaveBuffer.h"

// The child's trims and level changes of a recording. Each takes the sound by value and gives the changed
// sound.

// The shortest recording the scissors cut.
inline constexpr int32_t SHORTEST_CUT = 10;

// Cuts 5 % of the frames (rounded half to even) off the start or the end.
WaveBuffer CutFivePercent(WaveBuffer sound, bool atStart);
// Every sample scaled by the factor in single precision, rounded half to even and clamped to the full scale
// of the sound's bit depth.
WaveBuffer ChangeLevel(WaveBuffer sound, float factor);
