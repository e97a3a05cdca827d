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

// The item of that name as the library gives it, read at its first request only; fresh tells whether
// this request read it.
template <typename Item>
const Item& ReadOnce(std::map<std::string, Item>& read, const std::string& name, void (*load)(Item&),
                     bool& fresh) {
    auto found = read.find(name);
    fresh = found == read.end();
    if (fresh) {
        Item loaded;
        loaded.Name = name;
        load(loaded);
        found = read.emplace(name, std::move(loaded)).first;
    }
    return found->second;
}

}  // namespace

SongItems::SongItems(int32_t tracks, int32_t cells) {
    Charge(int64_t{tracks} * (TRACK_BYTES + (int64_t{cells} + 1) * int64_t{sizeof(int32_t)}));
}

void SongItems::LoadBeat(BeatInfo& beat) {
    bool fresh = false;
    const BeatInfo& loaded = ReadOnce(beats, beat.Name, ::LoadBeat, fresh);
    // Shared by every track naming it, so counted once.
    if (fresh) Charge(SoundBytes(loaded.Wave) + PictureBytes(loaded.Picture));
    beat = loaded;
}

void SongItems::LoadStar(StarInfo& star) {
    bool fresh = false;
    const StarInfo& loaded = ReadOnce(stars, star.Name, ::LoadStar, fresh);
    // Each track holds steps of its own.
    Charge(static_cast<int64_t>(loaded.Steps.size() * sizeof(StarStep)));
    star = loaded;
}

void SongItems::Charge(int64_t bytes) {
    charged += bytes;
    if (charged > RenderMemoryBudget() / SONG_SHARE)
        throw RunTimeError(RunTimeError::OUT_OF_MEMORY, "Out of memory");
}
