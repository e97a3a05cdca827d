#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SharedValue.h"
#include "core/WaveBuffer.h"
#include "platform/Picture.h"

// Every array of the song is sized 0..N with element 0 unused, so indexes match the numbers the
// child sees (track 1, cell 1, step 1).

// Cell values on a track's time line.
enum CellValue : int32_t { CELL_EMPTY = 0, CELL_BRUSH = 1, CELL_ERASER = 2 };

enum TrackKind : int32_t { TRACK_MUSIC = 0, TRACK_RECORDED = 1 };

struct StarStep {
    int32_t OnPos = 0;
    int32_t PitchShift = 0;
    int32_t Volume = 0;
    int32_t Side = 0;
    WaveBuffer Wave;
    bool WaveReady = false;
};

// The numbers of steps the star editor offers.
inline constexpr int32_t STAR_STEP_CHOICES[] = {8, 16, 32, 64};

struct StarInfo {
    ::Picture Picture;
    std::string CreatedBy;
    std::string Name;
    std::string DateTime;
    std::vector<StarStep> Steps;
    int32_t NumberOfSteps = 0;
    WaveBuffer PreviewWave;
    bool PreviewValid = false;
};

// Tracks naming the same beat share its sound and picture.
struct BeatInfo {
    std::string Name;
    std::string DateTime;
    SharedValue<WaveBuffer> Wave;
    SharedValue<::Picture> Picture;
    bool Loaded = false;
};

struct TrackInfo {
    int32_t Kind = TRACK_MUSIC;
    BeatInfo Beat;
    StarInfo Star;
    std::vector<int32_t> Cells;
    int32_t FirstCell = 0;
    WaveBuffer RenderedWave;
    bool RenderedValid = false;
    // Why RenderedWave is empty when the track lasts longer or needs more memory than a render may
    // have: the message for the child. Empty after any other render.
    std::string RenderRefusal;
};

struct SongInfo {
    std::string Title;
    std::string CreatedBy;
    std::vector<TrackInfo> Tracks;
    int32_t NumTracks = 0;
    int32_t NumCells = 0;
    int32_t Tempo = 0;
    WaveBuffer SongWave;
    bool SongWaveValid = false;
};

extern SongInfo CurrentSong;
extern std::string SongFileName;
extern bool SongModified;
extern bool SaveBeatsFlag;
extern WaveBuffer DefaultBeatWave;
extern StarInfo EditedStar;

// Makes CurrentSong a new song of two empty music tracks.
void NewSong();
// Resets one track of CurrentSong to its defaults; a number outside 1..NumTracks is refused with a message.
void InitTrack(const int32_t& track);

// Puts every song global back to its state before start-up.
void ResetSongModel();
