#include "songfile/SongItems.h"

#include "platform/RunTimeError.h"
#include "songfile/SongBlocks.h"
#include "sound/RenderBudget.h"
#include "sound/StarFile.h"

namespace {
// A song may hold a quarter of what a render may: the render needs the rest while the song is open.
constexpr int64_t SONG_SHARE = 4;
constexpr int64_t DEFAULT_STEPS = 16;
constexpr int64_t PICTURE_BYTES = int64_t{PICTURE_BLOCK_SIZE} * sizeof(uint32_t);
// A track with the default star: its record, the star's picture and sixteen steps. Its beat's sound and
// picture are shared with every track naming the same beat and are counted once, when the beat is read.
constexpr int64_t TRACK_BYTES = sizeof(TrackInfo) + PICTURE_BYTES + (DEFAULT_STEPS + 1) * sizeof(StarStep);

int64_t SoundBytes(const WaveBuffer& wave) {
    return static_cast<int64_t>((wave.LeftData.size() + wave.RightData.size()) * sizeof(int16_t));
}

int64_t PictureBytes(const Picture& picture) {
    return static_cast<int64_t>(picture.Pixels.size() * sizeof(uint32_t));
}
}  // namespace

SongItems::SongItems(int32_t tracks, int32_t cells) {
    Charge(int64_t{tracks} * (TRACK_BYTES + (int64_t{cells} + 1) * int64_t{sizeof(int32_t)}));
}

void SongItems::LoadBeat(BeatInfo& beat) {
    auto found = beats.find(beat.Name);
    if (found == beats.end()) {
        BeatInfo loaded;
        loaded.Name = beat.Name;
        ::LoadBeat(loaded);
        Charge(SoundBytes(loaded.Wave) + PictureBytes(loaded.Picture));
        found = beats.emplace(beat.Name, std::move(loaded)).first;
    }
    beat = found->second;
}

void SongItems::LoadStar(StarInfo& star) {
    auto found = stars.find(star.Name);
    if (found == stars.end()) {
        StarInfo loaded;
        loaded.Name = star.Name;
        ::LoadStar(loaded);
        found = stars.emplace(star.Name, std::move(loaded)).first;
    }
    Charge(static_cast<int64_t>(found->second.Steps.size() * sizeof(StarStep)));
    star = found->second;
}

void SongItems::Charge(int64_t bytes) {
    charged += bytes;
    if (charged > RenderMemoryBudget() / SONG_SHARE)
        throw RunTimeError(RunTimeError::OUT_OF_MEMORY, "Out of memory");
}
