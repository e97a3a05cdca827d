#pragma once

#include "core/SongModel.h"

// Makes CurrentSong a song of fresh music tracks and the given length.
inline void SetSong(int tracks, int cells) {
    CurrentSong.NumTracks = tracks;
    CurrentSong.NumCells = cells;
    CurrentSong.Tracks.assign(static_cast<std::size_t>(tracks) + 1, TrackInfo{});
    for (int t = 1; t <= tracks; ++t) InitTrack(t);
}
