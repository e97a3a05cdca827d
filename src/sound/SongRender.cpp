#include "sound/SongRender.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/BusyIndicator.h"
#include "core/LibraryPath.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "platform/RunTimeError.h"
#include "sound/RenderBudget.h"
#include "sound/RenderCancel.h"
#include "sound/RenderFailure.h"
#include "sound/RenderTiming.h"
#include "sound/StepMix.h"
#include "sound/TrackRender.h"
#include "sound/TrackWalk.h"

int32_t SongStartCell = 0;
std::string SongRenderRefusal;

namespace {
constexpr int32_t SONG_LIMIT = 100;

// A track that sounds in the song; a music track keeps the wave file its steps are made from.
struct SongPart {
    int32_t Track;
    std::string BeatPath;
};

// What the first pass found: the tracks that take part and how many placements they make, with the
// memory claimed for what the render keeps of each.
struct SongPlan {
    std::vector<SongPart> Parts;
    int64_t Events = 0;
    RenderMemory Held;
};

// What the render keeps for a track that takes part: its entry in the plan and, for a music track, its part
// of the step mix, or for a recorded track its placement and its rendered sound, which its own render
// claimed while making it.
int64_t PartBytes(const TrackInfo& track, const std::string& beatPath, int64_t events) {
    const int64_t bytes = int64_t{sizeof(SongPart)} + static_cast<int64_t>(beatPath.capacity());
    if (track.Kind == TRACK_MUSIC) return bytes + StepPartBytes(track.Star, events);
    const WaveBuffer& sound = track.RenderedWave;
    return bytes + MixAccumulator::PLACEMENT_BYTES +
           static_cast<int64_t>((sound.LeftData.size() + sound.RightData.size()) * sizeof(int16_t));
}

void TakePart(SongPlan& plan, int32_t t, std::string beatPath, int64_t events) {
    plan.Held.GrowTo(plan.Held.Bytes() + PartBytes(CurrentSong.Tracks[t], beatPath, events));
    plan.Parts.push_back({t, std::move(beatPath)});
    plan.Events += events;
}

void PlanSong(SongPlan& plan) {
    if (CurrentSong.NumTracks > 0 &&
        CurrentSong.Tracks.size() <= static_cast<size_t>(CurrentSong.NumTracks)) {
        throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
    }
    // Listed once for all the tracks: a song may name thousands of beats the folder lacks.
    std::optional<LibraryListing> beats;
    for (int32_t t = 1; t <= CurrentSong.NumTracks; ++t) {
        TrackInfo& track = CurrentSong.Tracks[t];
        if (track.Kind == TRACK_MUSIC) {
            track.FirstCell = FirstPaintedCell(track, CurrentSong.NumCells);
            if (track.FirstCell == 0) continue;
            if (!beats) beats.emplace(BeatFolder);
            std::string beatPath = beats->Resolve(track.Beat.Name, BEAT_SOUND);
            if (beatPath.empty()) continue;
            TakePart(plan, t, std::move(beatPath), CountStepEvents(track, CurrentSong.NumCells));
        } else if (track.Kind == TRACK_RECORDED) {
            RenderRecordTrack(t);
            // A song without one of its recordings is not the song: the child hears why instead.
            if (!track.RenderRefusal.empty())
                throw RenderRefused(RunTimeError::OUT_OF_MEMORY, track.RenderRefusal);
            if (track.RenderedWave.Length <= 0) continue;
            TakePart(plan, t, "", 1);
        }
    }
}

int32_t StartCell(const SongPlan& plan) {
    if (plan.Parts.empty()) return -1;
    int32_t start = CurrentSong.Tracks[plan.Parts.front().Track].FirstCell;
    for (const SongPart& part : plan.Parts) start = std::min(start, CurrentSong.Tracks[part.Track].FirstCell);
    return start;
}

WaveBuffer MixSong() {
    SongPlan plan;
    PlanSong(plan);
    RenderCheckpoint();
    SongStartCell = StartCell(plan);
    if (plan.Events == 0) return EmptyWave();

    const double cellDuration = CellDuration(CurrentSong.Tempo);
    MixAccumulator mix;
    std::vector<StepPart> music;
    // Tracks naming one beat file share one reading of it.
    std::map<std::string, LazyBeat> beats;
    for (const SongPart& part : plan.Parts) {
        TrackInfo& track = CurrentSong.Tracks[part.Track];
        if (track.Kind == TRACK_MUSIC) {
            const LazyBeat& beat = beats.try_emplace(part.BeatPath, part.BeatPath).first->second;
            music.push_back(
                {&track.Star, beat, StepPlaces(track, CurrentSong.NumCells, SongStartCell, cellDuration)});
        } else {
            mix.AddKept(CellStartFrame(int64_t{track.FirstCell} - SongStartCell, cellDuration),
                        track.RenderedWave);
        }
    }
    MixStepParts(music, mix, LEFTOVERS_COUNT);
    return mix.Finish(SONG_LIMIT);
}
}  // namespace

void RenderSong() {
    if (CurrentSong.SongWaveValid) return;
    // A stop may come as soon as the busy panel shows.
    const CancellableRender cancellable;
    BusyScope busy;
    try {
        CurrentSong.SongWave = RenderOrEmpty(MixSong, SongRenderRefusal);
        CurrentSong.SongWaveValid = true;
    } catch (const RenderCancelled&) {
        // Step sounds already kept are whole and stay; the song is made again on the next play.
        CurrentSong.SongWave = EmptyWave();
    }
}

void ResetSongRender() {
    SongStartCell = 0;
    SongRenderRefusal.clear();
}
