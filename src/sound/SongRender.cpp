#include "sound/SongRender.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/BusyIndicator.h"
#include "core/SongModel.h"
#include "platform/RunTimeError.h"
#include "sound/RenderFailure.h"
#include "sound/RenderTiming.h"
#include "sound/StepSounds.h"
#include "sound/TrackRender.h"
#include "sound/TrackWalk.h"

int32_t SongStartCell = 0;

namespace {
constexpr int32_t SONG_LIMIT = 100;

// A track that sounds in the song; a music track keeps the wave file its steps are made from.
struct SongPart {
    int32_t Track;
    std::string BeatPath;
};

// What the first pass found: the tracks that take part and how many sounds and placements they need.
struct SongPlan {
    std::vector<SongPart> Parts;
    int64_t Sounds = 0;
    int64_t Events = 0;
};

SongPlan PlanSong() {
    if (CurrentSong.NumTracks > 0 &&
        CurrentSong.Tracks.size() <= static_cast<size_t>(CurrentSong.NumTracks)) {
        throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
    }
    SongPlan plan;
    for (int32_t t = 1; t <= CurrentSong.NumTracks; ++t) {
        TrackInfo& track = CurrentSong.Tracks[t];
        if (track.Kind == TRACK_MUSIC) {
            track.FirstCell = FirstPaintedCell(track, CurrentSong.NumCells);
            std::string beatPath = BeatWavePath(track.Beat.Name);
            if (beatPath.empty() || track.FirstCell == 0) continue;
            plan.Parts.push_back({t, std::move(beatPath)});
            plan.Sounds += track.Star.NumberOfSteps;
            plan.Events += CountStepEvents(track, CurrentSong.NumCells);
        } else if (track.Kind == TRACK_RECORDED) {
            RenderRecordTrack(t);
            if (track.RenderedWave.Length <= 0) continue;
            plan.Parts.push_back({t, ""});
            plan.Sounds += 1;
            plan.Events += 1;
        }
    }
    return plan;
}

int32_t StartCell(const SongPlan& plan) {
    if (plan.Parts.empty()) return -1;
    int32_t start = CurrentSong.Tracks[plan.Parts.front().Track].FirstCell;
    for (const SongPart& part : plan.Parts) start = std::min(start, CurrentSong.Tracks[part.Track].FirstCell);
    return start;
}

WaveBuffer MixSong() {
    const SongPlan plan = PlanSong();
    SongStartCell = StartCell(plan);
    if (plan.Events == 0) return EmptyWave();

    const double cellDuration = CellDuration(CurrentSong.Tempo);
    const WaveBuffer unused = EmptyWave();
    std::vector<const WaveBuffer*> sounds{&unused};
    sounds.reserve(static_cast<size_t>(plan.Sounds) + 1);
    std::vector<MixEvent> events(1);
    events.reserve(static_cast<size_t>(plan.Events) + 1);
    for (const SongPart& part : plan.Parts) {
        TrackInfo& track = CurrentSong.Tracks[part.Track];
        const int32_t base = static_cast<int32_t>(sounds.size()) - 1;
        if (track.Kind == TRACK_MUSIC) {
            LazyBeat beat(part.BeatPath);
            FillStepWaves(track.Star, beat);
            AddStepSounds(track.Star, sounds);
            AddStepEvents(track, CurrentSong.NumCells, SongStartCell, cellDuration, base, events);
        } else {
            sounds.push_back(&track.RenderedWave);
            events.push_back(
                {CellStartFrame(int64_t{track.FirstCell} - SongStartCell, cellDuration), base + 1});
        }
    }
    return MixWaves(sounds, events, 100, 0, SONG_LIMIT);
}
}  // namespace

void RenderSong() {
    if (CurrentSong.SongWaveValid) return;
    BusyScope busy;
    CurrentSong.SongWave = RenderOrEmpty(MixSong);
    CurrentSong.SongWaveValid = true;
}

void ResetSongRender() { SongStartCell = 0; }
