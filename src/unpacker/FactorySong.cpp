#include "unpacker/FactorySong.h"

#include <algorithm>
#include <stdexcept>

#include "unpacker/FactoryStars.h"

namespace {

constexpr int32_t SONG_CELLS = 640;
constexpr int32_t SONG_TEMPO = 320;
constexpr int32_t BAR = 16;

// Painted cells of a track as runs of whole bars (first bar 1) and single cells.
struct Part {
    const char* Beat;
    const char* Star;
    int32_t Level;                                  // percent of the star's volumes the track plays at
    std::vector<std::pair<int32_t, int32_t>> Runs;  // first and last cell, both painted
};

int32_t BarStart(int32_t bar) { return (bar - 1) * BAR + 1; }
std::pair<int32_t, int32_t> Bars(int32_t first, int32_t last) {
    return {BarStart(first), BarStart(last + 1) - 1};
}
// The closing hit: the cell after the last bar, joined to the run before it so the walk lands on step 1.
constexpr int32_t LAST_BAR = 10;
const int32_t FINAL_CELL = LAST_BAR * BAR + 1;

template <typename T>
const T& Find(const std::vector<T>& items, const std::string& name, std::string (*nameOf)(const T&)) {
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const T& item) { return nameOf(item) == name; });
    if (found == items.end()) throw std::logic_error("no factory item " + name);
    return *found;
}

std::string BeatName(const FactoryBeat& beat) { return beat.FileName; }
std::string StarName(const StarInfo& star) { return star.Name; }

TrackInfo MakeTrack(const Part& part, const std::vector<FactoryBeat>& beats,
                    const std::vector<StarInfo>& stars) {
    TrackInfo track;
    track.Kind = TRACK_MUSIC;
    const FactoryBeat& beat = Find(beats, part.Beat, BeatName);
    track.Beat.Name = part.Beat;
    track.Beat.DateTime = FACTORY_DATE;
    track.Beat.Wave = beat.Wave;
    track.Beat.Picture = beat.Picture;
    track.Beat.Loaded = true;
    track.Star = Find(stars, part.Star, StarName);
    track.Star.DateTime = FACTORY_DATE;
    for (size_t s = 1; s < track.Star.Steps.size(); ++s) {
        int32_t& volume = track.Star.Steps[s].Volume;
        volume = std::max(1, (volume * part.Level + 50) / 100);
    }
    track.Cells.assign(SONG_CELLS + 1, CELL_EMPTY);
    for (const auto& [first, last] : part.Runs)
        std::fill(&track.Cells[first], &track.Cells[last] + 1, CELL_BRUSH);
    return track;
}

}  // namespace

// Two bars of kick and hats, then snare and bass join, then the tune on the bell, doubled by the music
// box and clapped along in the last two bars, ending together on one final hit.
SongInfo MakeFactorySong(const std::vector<FactoryBeat>& beats, const std::vector<StarInfo>& stars) {
    const auto toEnd = [](int32_t bar) { return std::pair{BarStart(bar), FINAL_CELL}; };
    // The levels mix the tracks so that the tune and the beat are heard together, and leave headroom
    // where every track hits at once.
    const std::vector<Part> parts = {
        {"kick", "rock kick", 48, {toEnd(1)}},
        {"closed hat", "accents", 30, {Bars(1, LAST_BAR)}},
        {"snare", "backbeat", 41, {Bars(3, LAST_BAR)}},
        {"bass", "bass line", 51, {toEnd(3)}},
        {"bell", "happy tune", 41, {toEnd(5)}},
        {"shaker", "shuffle", 28, {Bars(5, LAST_BAR)}},
        {"music box", "happy tune", 30, {Bars(9, LAST_BAR)}},
        {"clap", "backbeat", 30, {Bars(9, LAST_BAR)}},
        {"cymbal",
         "steady beat",
         38,
         {{BarStart(1), BarStart(1)}, {BarStart(5), BarStart(5)}, {FINAL_CELL, FINAL_CELL}}},
    };
    SongInfo song;
    song.Title = SAMPLE_SONG;
    song.CreatedBy = FACTORY_AUTHOR;
    song.NumCells = SONG_CELLS;
    song.Tempo = SONG_TEMPO;
    song.NumTracks = static_cast<int32_t>(parts.size());
    song.Tracks.assign(1, TrackInfo{});
    for (const Part& part : parts) song.Tracks.push_back(MakeTrack(part, beats, stars));
    return song;
}
