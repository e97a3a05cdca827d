// How long the unpacker takes on a first start: making the sounds, drawing the pictures, and writing
// the whole library into an empty program folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "unpacker/FactoryPictures.h"
#include "unpacker/FactorySong.h"
#include "unpacker/FactoryStars.h"
#include "unpacker/FactoryUnpacker.h"

namespace {

void MakeSounds(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MakeFactoryBeats());
}
BENCHMARK(MakeSounds)->Unit(benchmark::kMillisecond);

void DrawPictures(benchmark::State& state) {
    const std::vector<FactoryBeat> beats = MakeFactoryBeats();
    const std::vector<StarInfo> stars = MakeFactoryStars();
    for (auto _ : state) {
        for (const FactoryBeat& beat : beats) benchmark::DoNotOptimize(DrawBeatPicture(beat));
        for (const StarInfo& star : stars) benchmark::DoNotOptimize(DrawStarPicture(star));
    }
}
BENCHMARK(DrawPictures)->Unit(benchmark::kMillisecond);

// The library is flushed to disk once, before its files are put in place, and the marker beat on its
// own after that, so this depends on the disk as well as on the processor.
void UnpackIntoEmptyFolder(benchmark::State& state) {
    const FactoryLibrary library = MakeFactoryLibrary();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zubi-factory-bench";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        state.ResumeTiming();
        std::ostringstream errors;
        if (!UnpackFactoryLibrary(library, folder.string(), errors))
            state.SkipWithError(errors.str().c_str());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(UnpackIntoEmptyFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
