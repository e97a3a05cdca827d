#pragma once

#include <string>
#include <vector>

#include "core/SongModel.h"
#include "unpacker/FactoryBeats.h"

inline constexpr const char* SAMPLE_SONG = "Beautiful Song";
// The date the factory items carry inside the sample song, so the song file is the same on every run.
inline constexpr const char* FACTORY_DATE = "12/01/2026,09:00:00";

// The sample song: drums, a bass line and a tune made of the factory beats and stars, which it carries
// whole (sound, picture, steps) as the program saves songs by default.
SongInfo MakeFactorySong(const std::vector<FactoryBeat>& beats, const std::vector<StarInfo>& stars);
