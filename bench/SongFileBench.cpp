// Saving and opening a large song: 64 music tracks of 640 cells, each carrying a beat of 3 seconds
// (44.1 kHz, stereo, 16 bit), its picture and a star of 16 steps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/SongModel.h"
#include "services/Dialogs.h"
#include "songfile/OpenSaveClass.h"

namespace {

constexpr int32_t TRACKS = 64;
constexpr int32_t BEAT_FRAMES = 3 * 44100;

WaveBuffer ThreeSecondBeat(int32_t seed) {
    // One sample more than the frames, since they are counted from 1 and entry 0 is left unused.
    WaveBuffer wave{16, 2, 44100, Samples(BEAT_FRAMES + 1), Samples(BEAT_FRAMES + 1), BEAT_FRAMES};
    for (int32_t i = 1; i <= BEAT_FRAMES; ++i) {
        // The largest product, 132300 * 64 = 8467200, fits 32 bits, and the remainder stays below
        // 20000, within a 16-bit sample.
        wave.LeftData[i] = static_cast<int16_t>((i * seed) % 20000);
        wave.RightData[i] = static_cast<int16_t>(-wave.LeftData[i]);
    }
    return wave;
}

void MakeLargeSong() {
    NewSong();
    CurrentSong.NumTracks = TRACKS;
    CurrentSong.Tracks.assign(TRACKS + 1, TrackInfo{});
    for (int32_t t = 1; t <= TRACKS; ++t) {
        InitTrack(t);
        TrackInfo& track = CurrentSong.Tracks[t];
        // Track 2 paints cells 2, 5, 8 and so on.
        for (int32_t c = t; c <= CurrentSong.NumCells; c += 3) track.Cells[c] = CELL_BRUSH;
        // The track number seeds both sound and colour, so tracks differ. Even at 64 the colour is
        // 0x4080C0, with no carry between its bytes.
        track.Beat = BeatInfo{"beat" + std::to_string(t), "01/02/2024,03:04:05", ThreeSecondBeat(t),
                              Picture::Filled(32, 32, 0x010203 * static_cast<uint32_t>(t)), true};
        track.Star.Name = "star";
        track.Star.DateTime = "01/02/2024,03:04:05";
        track.Star.CreatedBy = "Bench";
    }
    SaveBeatsFlag = true;
}

// The folder is made once, on the first call; the process id in its name keeps simultaneous runs
// apart.
std::string SongPath() {
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("zubibench-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder + "/large.QvSng";
}

// The song is built before the timed loop, and each iteration writes to the same path.
void BM_SaveLargeSong(benchmark::State& state) {
    MakeLargeSong();
    for (auto _ : state) OpenSaveClass().Save_Song(SongPath());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(SongPath()));
}

// Saves its own file first, so it also works when a filter leaves out the saving benchmark.
void BM_OpenLargeSong(benchmark::State& state) {
    MakeLargeSong();
    OpenSaveClass().Save_Song(SongPath());
    for (auto _ : state) {
        if (!OpenSaveClass().Load_Song(SongPath())) state.SkipWithError("the song did not open");
    }
}

BENCHMARK(BM_SaveLargeSong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLargeSong)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // With an error code, a failed removal does not throw. If no benchmark ran, SongPath creates
    // the folder here and it is removed at once.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(SongPath()).parent_path(), ignored);
    return 0;
}
