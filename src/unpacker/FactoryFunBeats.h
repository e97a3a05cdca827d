#pragma once

#include <vector>

#include "unpacker/FactoryBeats.h"

// The fun sounds of the factory library: cartoon noises, animals and the alarm clock.
std::vector<FactorySound> MakeFunSounds();
