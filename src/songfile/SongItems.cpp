#include "songfile/SongItems.h"

#include <algorithm>
#include <set>

#include "core/Startup.h"
#include "platform/RunTimeError.h"
#include "songfile/SongBlocks.h"
#include "sound/RenderBudget.h"
#include "sound/StarFile.h"

namespace {
// Opening a song file costs at most this much however much memory there is: beyond it, a song of many small
// track records takes near a gigabyte and many seconds to make where the first touch of fresh memory is slow
// (a busy virtual machine). A one-minute recording costs about 32 MB to open (10.6 MB in the file, as much
// in memory, and as much again while it is unpacked), so a song may hold some thirty of them.
constexpr int64_t SONG_CAP = int64_t{768} << 20;
constexpr int64_t DEFAULT_STEPS = 16;
// Arrays a track gives that are one integer longer than their part of the body (the cells, two pictures),
// and the heap's rounding of each.
constexpr int64_t TRACK_ARRAY_SLACK = 64;

// What the heap takes for a block of n bytes: a header, rounded up to 16 bytes, at least 32.
constexpr int64_t HeapBytes(int64_t n) { return std::max<int64_t>(32, (n + 8 + 15) / 16 * 16); }

constexpr int64_t PICTURE_BYTES = HeapBytes(int64_t{PICTURE_BLOCK_SIZE} * sizeof(uint32_t));
// An empty sound still holds element 0 of each channel.
constexpr int64_t EMPTY_SOUND_BYTES = 2 * HeapBytes(sizeof(int16_t));
// The star a music track has until the song gives it one: a picture of its own, sixteen steps with empty
// sounds and an empty preview. A star read from the file or the library takes its place.
constexpr int64_t DEFAULT_STAR_BYTES = PICTURE_BYTES + HeapBytes((DEFAULT_STEPS + 1) * sizeof(StarStep)) +
                                       (DEFAULT_STEPS + 1) * EMPTY_SOUND_BYTES;
// Any track may be a music track; its cells are weighed apart.
constexpr int64_t TRACK_BYTES = sizeof(TrackInfo) + DEFAULT_STAR_BYTES;

int64_t SoundBytes(const WaveBuffer& wave) {
    return static_cast<int64_t>((wave.LeftData.size() + wave.RightData.size()) * sizeof(int16_t));
}

[[noreturn]] void OutOfMemory() { throw RunTimeError(RunTimeError::OUT_OF_MEMORY, "Out of memory"); }

// The files a name stands for in the folder: the item's own file, and its picture.
std::pair<std::string, std::string> ItemFiles(const LibraryListing& folder, const std::string& name,
                                              const char* ending) {
    return {folder.Resolve(name, ending), folder.Resolve(name, ITEM_PICTURE)};
}

// A track's record takes the item read for it and keeps the name the song gave it by.
template <typename Item>
void TakeShared(Item& record, const Item& shared) {
    std::string name = std::move(record.Name);
    record = shared;
    record.Name = std::move(name);
}

}  // namespace

SongItems::SongItems(int64_t budget, int64_t fileBytes, int32_t tracks, int32_t cells) : budget(budget) {
    // The file's bytes are held while it is read.
    Charge(fileBytes + int64_t{tracks} * TRACK_BYTES);
    // The cells are taken track by track; what they add up to is known now.
    const int64_t cellBytes = HeapBytes((int64_t{cells} + 1) * int64_t{sizeof(int32_t)});
    if (tracks > (budget - charged) / cellBytes) OutOfMemory();
}

int64_t SongItems::Budget(int64_t freed) { return std::min(SONG_CAP, FreshMemoryBudget(freed)); }

int64_t SongItems::OpenCost(const SongInfo& song, int64_t fileBytes) {
    const int64_t tracks = song.NumTracks;
    // Every array the body gives is at most its part of the file, and the largest one is held twice while
    // it becomes what it stands for.
    int64_t cost = 2 * fileBytes + tracks * (TRACK_BYTES + TRACK_ARRAY_SLACK);
    int64_t largest = (std::max<int64_t>(song.NumCells, LONGEST_TEXT_BLOCK) + 1) * int64_t{sizeof(int32_t)};
    std::set<const int16_t*> beats;
    for (int32_t t = 1; t <= song.NumTracks; ++t) {
        const TrackInfo& track = song.Tracks[t];
        largest = std::max(largest, SoundBytes(track.Beat.Wave));
        if (track.Kind != TRACK_MUSIC) continue;
        cost += std::max<int64_t>(0, track.Star.NumberOfSteps - DEFAULT_STEPS) * int64_t{sizeof(StarStep)};
        if (beats.insert(track.Beat.Wave->LeftData.data()).second)
            cost += SoundBytes(track.Beat.Wave) + PICTURE_BYTES;
    }
    return cost + largest;
}

int64_t SongItems::HeldBytes(const SongInfo& song) {
    int64_t held = SoundBytes(song.SongWave);
    std::set<const int16_t*> sounds;
    for (int32_t t = 1; t <= song.NumTracks; ++t) {
        const TrackInfo& track = song.Tracks[t];
        held += TRACK_BYTES + int64_t{sizeof(int32_t)} * static_cast<int64_t>(track.Cells.size()) +
                SoundBytes(track.RenderedWave);
        if (sounds.insert(track.Beat.Wave->LeftData.data()).second) held += SoundBytes(track.Beat.Wave);
    }
    return held;
}

void SongItems::LoadBeat(BeatInfo& beat) {
    const LibraryListing& folder = Listing(beatFolder, BeatFolder);
    std::pair<std::string, std::string> files = ItemFiles(folder, beat.Name, BEAT_SOUND);
    auto found = beats.find(files);
    if (found == beats.end()) {
        BeatInfo loaded;
        loaded.Name = beat.Name;
        ::LoadBeat(loaded, folder);
        // Shared by every track naming the same files, so counted once.
        Charge(SoundBytes(loaded.Wave) + PICTURE_BYTES);
        found = beats.emplace(std::move(files), std::move(loaded)).first;
    }
    TakeShared(beat, found->second);
}

void SongItems::LoadStar(StarInfo& star) {
    const LibraryListing& folder = Listing(starFolder, StarFolder);
    std::pair<std::string, std::string> files = ItemFiles(folder, star.Name, STAR_FILE);
    auto found = stars.find(files);
    // Only the empty name stands for no star file: a named star without one is never taken for the
    // default star, and reading it fails the open.
    if (found == stars.end() || (files.first.empty() && !star.Name.empty())) {
        StarInfo loaded;
        loaded.Name = star.Name;
        ::LoadStar(loaded, folder);
        found = stars.emplace(std::move(files), std::move(loaded)).first;
    }
    // Each track holds steps of its own.
    TakeSteps(found->second.NumberOfSteps);
    TakeShared(star, found->second);
}

void SongItems::Take(int64_t bytes) {
    if (bytes > (budget - charged) / 2) OutOfMemory();
    charged += bytes;
}

void SongItems::TakeSteps(int32_t steps) {
    Charge(std::max<int64_t>(0, steps - DEFAULT_STEPS) * int64_t{sizeof(StarStep)});
}

void SongItems::Charge(int64_t bytes) {
    charged += bytes;
    if (charged > budget) OutOfMemory();
}

const LibraryListing& SongItems::Listing(std::optional<LibraryListing>& listing, const std::string& folder) {
    if (!listing) listing.emplace(folder);
    return *listing;
}
