#pragma once

#include <cstdint>
#include <vector>

#include "core/SongModel.h"
#include "sound/MixAccumulator.h"
#include "sound/StepSounds.h"

// A star played on a beat in a mix: for each step 1..NumberOfSteps the start frames of the places it
// plays (element 0 unused). Steps played nowhere get no sound made.
struct StepPart {
    StarInfo* Star = nullptr;
    LazyBeat Beat;
    std::vector<std::vector<int32_t>> Places;
};

// Whether a step sound left from earlier on a silent step still makes the mix stereo, as it does for a
// track or the song, or not, as for a star preview, which never lists silent steps.
enum LeftoverRule { LEFTOVERS_COUNT, LEFTOVERS_IGNORED };

// Adds the sound of every step at each of its places. Steps of a part equal in volume, pitch and side
// share one sound: a cached one when any of them has it, else one made from the beat (each pitch shifted
// once) and added as soon as it is made, which the parts playing copies of one beat share too. A made
// sound is kept in the first of its steps, marked ready, while the caches of the parts stay within the
// step-cache budget; otherwise it is dropped after use and made again next time. The other steps sharing
// it, and sounding steps played nowhere whose sound is out of date, hold no sound afterwards.
void MixStepParts(std::vector<StepPart>& parts, MixAccumulator& mix, LeftoverRule leftovers);

// What a part playing the star at that many places keeps besides its sounds: the start frames of each
// step, the groups of steps that share a sound and the placements in the mix.
int64_t StepPartBytes(const StarInfo& star, int64_t places);
