#pragma once

#include "core/SongModel.h"
#include "core/WaveBuffer.h"
#include "sound/StepSounds.h"

// The sound of one step on the beat, built from the same pieces a render builds it from.
inline WaveBuffer MakeStepWave(const StarStep& step, const WaveBuffer& beat) {
    return ShapeStepWave(step, PitchedBeat(beat, StepPitch(step)));
}
