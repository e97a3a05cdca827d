#pragma once

#include "core/SongModel.h"
#include "core/WaveBuffer.h"

// Makes CurrentSong a song of fresh music tracks and the given length.
inline void SetSong(int tracks, int cells) {
    CurrentSong.NumTracks = tracks;
    CurrentSong.NumCells = cells;
    CurrentSong.Tracks.assign(static_cast<std::size_t>(tracks) + 1, TrackInfo{});
    for (int t = 1; t <= tracks; ++t) InitTrack(t);
}

inline void Paint(int track, int first, int last, int32_t value = CELL_BRUSH) {
    for (int c = first; c <= last; ++c) CurrentSong.Tracks[track].Cells[c] = value;
}

// A steady tone of the given length in the working format.
inline WaveBuffer Tone(int32_t frames) {
    WaveBuffer wave = EmptyWave();
    wave.Length = frames;
    wave.LeftData.assign(static_cast<std::size_t>(frames) + 1, 1000);
    wave.RightData = wave.LeftData;
    return wave;
}

// Makes the track a recorded track holding a tone of the given length.
inline void GiveRecording(int track, int32_t frames) {
    TrackInfo& t = CurrentSong.Tracks[track];
    t.Kind = TRACK_RECORDED;
    t.Beat.Wave = Tone(frames);
    t.Beat.Loaded = true;
}
