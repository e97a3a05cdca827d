/*
 * Renders a single track of CurrentSong into a sound kept on the track itself. Both entry points
 * pass a mixing function to RenderInto, which finds the track, skips one already rendered, and
 * keeps the stored sound and its valid flag in step when a render is stopped. The mixing functions
 * set FirstCell before placing anything, because start frames are counted from that cell. A music
 * track goes through the step walk into a MixAccumulator, while a recorded track is broken into
 * whole and cut pieces for MixWaves.
 */
#include "sound/TrackRender.h"

#include <algorithm>
#include <deque>
#include <map>

#include "core/BusyIndicator.h"
#include "core/SongModel.h"
#include "platform/RunTimeError.h"
#include "sound/MixAccumulator.h"
#include "sound/Mixer.h"
#include "sound/RenderBudget.h"
#include "sound/RenderCancel.h"
#include "sound/RenderFailure.h"
#include "sound/RenderTiming.h"
#include "sound/StepMix.h"
#include "sound/TrackWalk.h"

namespace {
constexpr int32_t TRACK_LIMIT = 85;

// Track numbers start at 1, so element 0 is out of reach. The number is checked against both the
// song's count and the vector, since indexing needs the element to exist.
TrackInfo* FindTrack(int32_t track) {
    if (track < 1 || track > CurrentSong.NumTracks ||
        static_cast<size_t>(track) >= CurrentSong.Tracks.size()) {
        return nullptr;
    }
    return &CurrentSong.Tracks[static_cast<size_t>(track)];
}

template <typename Render>
void RenderInto(const int32_t& trackNumber, Render render) {
    TrackInfo* track = FindTrack(trackNumber);
    if (track == nullptr || track->RenderedValid) return;
    // A stop may come as soon as the busy panel shows.
    const CancellableRender cancellable;
    BusyScope busy;
    try {
        // The flag was false on entry and is set only once the sound is stored, so a cancel thrown
        // out of this call leaves it false.
        track->RenderedWave =
            RenderOrEmpty([track, &render] { return render(*track); }, track->RenderRefusal);
        track->RenderedValid = true;
    } catch (const RenderCancelled&) {
        // Step sounds already kept are whole and stay; the track is made again on its next play.
        track->RenderedWave = EmptyWave();
    }
}

WaveBuffer MixMusicTrack(TrackInfo& track) {
    const std::string beatPath = BeatWavePath(track.Beat.Name);
    if (beatPath.empty()) return EmptyWave();
    track.FirstCell = FirstPaintedCell(track, CurrentSong.NumCells);
    if (track.FirstCell == 0) return EmptyWave();
    // Claimed before the parts are built and held until the function returns, so the claim covers
    // the mixing too.
    const RenderMemory held(StepPartBytes(track.Star, CountStepEvents(track, CurrentSong.NumCells)));
    std::vector<StepPart> parts(1, StepPart{&track.Star, LazyBeat(beatPath), {}});
    // Counting from the first painted cell makes that cell's offset zero, so the blank cells
    // before it add no time.
    parts[0].Places =
        StepPlaces(track, CurrentSong.NumCells, track.FirstCell, CellDuration(CurrentSong.Tempo));
    MixAccumulator mix;
    MixStepParts(parts, mix, LEFTOVERS_COUNT);
    return mix.Finish(TRACK_LIMIT);
}

// Elements 0..length of a channel array, copied without the rest; any beyond its end are silent.
Samples CutChannel(const Samples& channel, int32_t length) {
    // One element more than the length, because samples start at index 1: a cut to 3 frames holds
    // elements 0 to 3.
    const size_t size = static_cast<size_t>(length) + 1;
    Samples cut(channel.begin(), channel.begin() + static_cast<ptrdiff_t>(std::min(size, channel.size())));
    cut.resize(size);
    return cut;
}

// The recording and the cut copies of it that short pieces play; pieces of one length share one copy,
// claimed in the render's memory before it is made.
class RecordingPieces {
public:
    // Keeps references to both arguments, so they must outlive this object. Sound 0 is a filler,
    // which makes the recording sound 1.
    RecordingPieces(const WaveBuffer& recording, RenderMemory& held)
        : recording(recording), held(held), sounds{&unused, &recording} {
        // A piece exactly as long as the recording finds this entry and plays the recording
        // without a copy.
        byLength[recording.Length] = 1;
    }

    int32_t Whole() const { return 1; }

    int32_t Cut(int32_t length) {
        const auto found = byLength.find(length);
        if (found != byLength.end()) return found->second;
        const int64_t channels = recording.Channels == 2 ? 2 : 1;
        // Two bytes per element: a stereo cut of 999 frames claims 1000 * 2 * 2 = 4000 bytes.
        held.GrowTo(held.Bytes() + (int64_t{length} + 1) * channels * int64_t{sizeof(int16_t)});
        WaveBuffer& cut = cuts.emplace_back();
        cut.Bits = recording.Bits;
        cut.Channels = recording.Channels;
        cut.SampleRate = recording.SampleRate;
        cut.Length = length;
        cut.LeftData = CutChannel(recording.LeftData, length);
        cut.RightData = cut.Channels == 2 ? CutChannel(recording.RightData, length) : recording.RightData;
        sounds.push_back(&cut);
        const int32_t index = static_cast<int32_t>(sounds.size()) - 1;
        byLength[length] = index;
        return index;
    }

    const std::vector<const WaveBuffer*>& Sounds() const { return sounds; }

private:
    const WaveBuffer& recording;
    RenderMemory& held;
    const WaveBuffer unused = EmptyWave();
    // A deque leaves its elements in place when it grows at the end, so the pointers in sounds
    // stay valid; a vector could move them.
    std::deque<WaveBuffer> cuts;
    std::vector<const WaveBuffer*> sounds;
    std::map<int32_t, int32_t> byLength;
};

WaveBuffer MixRecording(TrackInfo& track) {
    if (!track.Beat.Loaded) return EmptyWave();
    const WaveBuffer& recording = track.Beat.Wave;
    if (recording.SampleRate <= 0) throw RunTimeError(RunTimeError::OVERFLOW_ERROR, "Overflow");
    const float duration = static_cast<float>(static_cast<double>(recording.Length) / recording.SampleRate);
    // This also throws when the track has too few cells, so the loop below can index up to
    // NumCells.
    track.FirstCell = FirstPaintedCell(track, CurrentSong.NumCells);
    if (track.FirstCell == 0) return EmptyWave();

    const double cellDuration = CellDuration(CurrentSong.Tempo);
    // The pieces' events and their placements in the mix grow with the painted runs.
    RenderMemory held;
    RecordingPieces pieces(recording, held);
    std::vector<MixEvent> events(1);
    const auto place = [&](int32_t start, int32_t sound) {
        held.GrowTo(held.Bytes() + int64_t{sizeof(MixEvent)} + MixAccumulator::PLACEMENT_BYTES);
        events.push_back({CellStartFrame(int64_t{start} - track.FirstCell, cellDuration), sound});
    };
    const auto closeShort = [&](int32_t start, int32_t cells) {
        place(start, pieces.Cut(CellStartFrame(cells, cellDuration)));
    };
    int32_t start = 0;
    int32_t cells = 0;
    for (int32_t c = 1; c <= CurrentSong.NumCells; ++c) {
        if (track.Cells[c] == CELL_BRUSH) {
            if (cells == 0) start = c;
            ++cells;
            // With half-second cells and a recording of 1.2 seconds, a run of five cells places
            // the whole recording at its first cell, as 3 * 0.5 reaches 1.2, then a two-cell cut
            // at its fourth.
            if (static_cast<float>(cells * cellDuration) >= duration) {
                place(start, pieces.Whole());
                cells = 0;
            }
        } else if (cells > 0) {
            closeShort(start, cells);
            cells = 0;
        }
    }
    // A run that reaches the last cell has no blank cell after it to close it.
    if (cells > 0) closeShort(start, cells);
    return MixWaves(pieces.Sounds(), events, 100, 0, TRACK_LIMIT);
}
}  // namespace

void RenderTrack(const int32_t& track) { RenderInto(track, MixMusicTrack); }

void RenderRecordTrack(const int32_t& track) { RenderInto(track, MixRecording); }
