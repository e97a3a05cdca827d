// Start-up to the first drawn main window, and one mouse move of a paint drag (one row redrawn).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "TestFolder.h"
#include "app/ComposerMain.h"
#include "core/Settings.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "editor/MainFrm.h"

namespace {

void StartUpToFirstDrawnWindow(benchmark::State& state) {
    TestFolder folder;
    WriteSetting("", "ZubiDecompRel1", "1");
    for (auto _ : state) {
        std::unique_ptr<MainFrm> window = Main();
        window->repaint();
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        window.reset();
        ResetSongModel();
        state.ResumeTiming();
    }
}
// The first run in the process also loads fonts and draws the artwork.
BENCHMARK(StartUpToFirstDrawnWindow)->Name("StartUpCold")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(StartUpToFirstDrawnWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

void PaintDragMove(benchmark::State& state) {
    TestFolder folder;
    WriteSetting("", "ZubiDecompRel1", "1");
    std::unique_ptr<MainFrm> window = Main();
    window->resize(1240, 700);
    const float y = 40;
    window->TrackPic_MouseDown(1, 0, 30, y);
    float x = 30;
    for (auto _ : state) {
        // Back and forth over the row, so every move writes cells and redraws.
        x = x >= 1200 ? 30 : x + 9;
        window->TrackPic_MouseMove(1, 0, x, y);
    }
    window->TrackPic_MouseUp(1, 0, x, y);
    window.reset();
    ResetSongModel();
}
BENCHMARK(PaintDragMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
