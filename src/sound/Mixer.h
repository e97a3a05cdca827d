#pragma once

#include <cstdint>
#include <vector>

#include "core/WaveBuffer.h"

// One placement: sample k of sound WaveIndex goes to output frame Offset + k.
struct MixEvent {
    int32_t Offset = 0;
    int32_t WaveIndex = 0;
};

// Sums the placed sounds (events 1..E; element 0 of the event list is ignored) into one sound in the
// working format and clamps it at limit percent of 16-bit full scale. Sounds 1..N are brought to the
// mix's format first; sound 0 must already be in the working format and does not decide whether the
// mix is stereo. Gain is a percentage for every sample; a non-zero forceStereo makes the mix stereo and
// cross-mixes every input by that side. The sounds are read only: the mixer converts private copies.
// Throws RunTimeError for an event naming no sound, a negative offset or a mix too long to make.
WaveBuffer MixWaves(const std::vector<const WaveBuffer*>& sounds, const std::vector<MixEvent>& events,
                    int32_t gain, int32_t forceStereo, int32_t limit);
WaveBuffer MixWaves(const std::vector<WaveBuffer>& sounds, const std::vector<MixEvent>& events, int32_t gain,
                    int32_t forceStereo, int32_t limit);
