#pragma once

#include <cstdint>

#include "core/SongModel.h"

// Whether the number names a track of the song that its record array really holds.
inline bool HoldsTrack(int32_t t) {
    return t >= 1 && t <= CurrentSong.NumTracks && static_cast<std::size_t>(t) < CurrentSong.Tracks.size();
}

// Adds an empty music track after the last one; false when the song already has as many tracks as the
// grid can scroll to.
bool AppendTrack();
