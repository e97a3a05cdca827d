#pragma once

#include <string>

#include "core/SongModel.h"
#include "unpacker/FactoryBeats.h"
#include "unpacker/FactoryUnpacker.h"

// The 32x32 pictures of the factory items, drawn in code.

// A picture of what the beat sounds like: an instrument, an animal or a thing.
Picture DrawBeatPicture(const FactoryBeat& beat);
// The star's pattern: one column per step, a dot for each sounding step, higher for a higher pitch,
// bigger for a louder one, bluer to the left and redder to the right.
Picture DrawStarPicture(const StarInfo& star);

// The whole library the unpacker writes: sounds, stars, their pictures and the sample song.
FactoryLibrary MakeFactoryLibrary();
