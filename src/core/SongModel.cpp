/*
 * Holds the song being edited in globals that other code reads and changes directly, and fills
 * them with defaults. NewSong sets the counts and sizes the track list before it calls InitTrack,
 * which checks its number against NumTracks and sizes the cells from NumCells. ResetSongModel
 * leaves a song with no tracks at all.
 */
#include "core/SongModel.h"

#include "core/Helpers.h"
#include "services/Dialogs.h"

SongInfo CurrentSong;
std::string SongFileName;
bool SongModified = false;
bool SaveBeatsFlag = false;
WaveBuffer DefaultBeatWave;
StarInfo EditedStar;

namespace {
constexpr int32_t NEW_SONG_TRACKS = 2;
constexpr int32_t NEW_SONG_CELLS = 640;
constexpr int32_t NEW_SONG_TEMPO = 320;
constexpr int32_t DEFAULT_STEPS = 16;
}  // namespace

void NewSong() {
    CurrentSong.Title = "New song";
    CurrentSong.CreatedBy = "Your name here";
    CurrentSong.NumCells = NEW_SONG_CELLS;
    CurrentSong.NumTracks = NEW_SONG_TRACKS;
    CurrentSong.Tempo = NEW_SONG_TEMPO;
    // Two tracks need three elements, as element 0 is unused. The assign also drops everything the
    // previous song's tracks held.
    CurrentSong.Tracks.assign(NEW_SONG_TRACKS + 1, TrackInfo{});
    CurrentSong.SongWaveValid = false;
    for (int32_t i = 1; i <= CurrentSong.NumTracks; ++i) InitTrack(i);
}

void InitTrack(const int32_t& track) {
    if (track < 1 || track > CurrentSong.NumTracks) {
        services::MsgBox("Track number Invalid");
        return;
    }
    TrackInfo& t = CurrentSong.Tracks[track];
    t.Cells.assign(static_cast<size_t>(CurrentSong.NumCells) + 1, CELL_EMPTY);
    t.Beat.Name = "";
    t.Beat.Picture = BlankPicture();
    // Assigning puts a new value in this track's holder, so other tracks sharing the old beat
    // sound keep it.
    t.Beat.Wave = EmptyWave();
    t.Star.Picture = BlankPicture();
    t.Star.PreviewValid = false;
    t.Star.PreviewWave = EmptyWave();
    t.Star.NumberOfSteps = DEFAULT_STEPS;
    t.Star.Steps.assign(DEFAULT_STEPS + 1, StarStep{});
    for (int32_t s = 1; s <= DEFAULT_STEPS; ++s) {
        t.Star.Steps[s].WaveReady = false;
        t.Star.Steps[s].Wave = EmptyWave();
    }
    t.RenderedValid = false;
}

void ResetSongModel() {
    CurrentSong = SongInfo{};
    SongFileName.clear();
    SongModified = false;
    SaveBeatsFlag = false;
    DefaultBeatWave = WaveBuffer{};
    EditedStar = StarInfo{};
}
