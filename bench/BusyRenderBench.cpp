// How the main window keeps painting while Play All renders a heavy song, and how soon a Stop Play
// clicked during the render ends it:
//   busy_render_bench [CELLS [STOP_AFTER_MS]]
//   busy_render_bench --save SONG_FILE STAR_FILE BEAT_NAME [CELLS]
// The second form writes such a song for the program instead, its star (of at most 256 steps, as a star
// file holds) named "deep" and its beat taken from the program's library.
// The song is one track whose star has a step per cell, every step at the deepest pitch with a volume of
// its own, on a 3-second stereo beat at the fastest tempo (2000 cells by default). The window is drawn
// off screen on a sound device that only records what it is given.
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "LibraryFolders.h"
#include "ManualSoundSystem.h"
#include "TestFolder.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "editor/MainFrm.h"
#include "playback/PlayMod.h"
#include "songfile/OpenSaveClass.h"
#include "sound/RenderWorkers.h"
#include "sound/StarFile.h"
#include "sound/WaveFile.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr int32_t RATE = 44100;
constexpr int32_t DEEPEST_PITCH = -64;
constexpr int32_t MAX_STAR_STEPS = 256;

double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

WaveBuffer StereoTone(int32_t frames) {
    WaveBuffer wave = EmptyWave();
    wave.Channels = 2;
    wave.Length = frames;
    wave.LeftData.assign(static_cast<size_t>(frames) + 1, 0);
    for (int32_t i = 1; i <= frames; ++i)
        wave.LeftData[i] = static_cast<int16_t>(9000 * std::sin(2 * M_PI * 220.0 * i / RATE));
    wave.RightData = wave.LeftData;
    return wave;
}

void DeepDistinctSong(int32_t cells, int32_t steps) {
    NewSong();
    CurrentSong.NumTracks = 1;
    CurrentSong.NumCells = cells;
    CurrentSong.Tempo = 6000;
    CurrentSong.Tracks.resize(2);
    InitTrack(1);
    TrackInfo& track = CurrentSong.Tracks[1];
    track.Beat.Name = "beat";
    track.Star.Name = "deep";
    track.Star.NumberOfSteps = steps;
    track.Star.Steps.assign(static_cast<size_t>(steps) + 1, StarStep{});
    for (int32_t s = 1; s <= steps; ++s) {
        StarStep& step = track.Star.Steps[s];
        step.OnPos = 1;
        step.PitchShift = DEEPEST_PITCH;
        step.Volume = s;
    }
    track.Cells.assign(static_cast<size_t>(cells) + 1, CELL_BRUSH);
}

// The song has to be made from the beat again, as on the first Play All after opening it.
void ForgetSounds() {
    CurrentSong.SongWaveValid = false;
    for (StarStep& step : CurrentSong.Tracks[1].Star.Steps) {
        step.Wave = WaveBuffer{};
        step.WaveReady = false;
    }
}

// Notes when the "Please wait" panel is painted; the panel is marked for painting again whenever the
// event loop runs, so every chance the window has to paint is seen.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* panel) : panel(panel) {
        qApp->installEventFilter(this);
        again.setInterval(0);
        connect(&again, &QTimer::timeout, panel, [panel] { panel->update(); });
        again.start();
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    std::vector<Clock::time_point> Paints;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver == panel && event->type() == QEvent::Paint) Paints.push_back(Clock::now());
        return false;
    }

private:
    QWidget* panel;
    QTimer again;
};

struct Outcome {
    double Seconds;
    double LongestGapMs;
    size_t Paints;
};

// Clicks Play All and returns once its handler has, with the longest time the window went unpainted
// from the click to the handler's end.
Outcome PlayAll(MainFrm& window) {
    PaintWatch watch(window.ProgressPic);
    const Clock::time_point start = Clock::now();
    window.PlayAllBtn->click();
    const Clock::time_point end = Clock::now();
    Clock::time_point last = start;
    Clock::duration gap{};
    for (const Clock::time_point paint : watch.Paints) {
        gap = std::max(gap, paint - last);
        last = paint;
    }
    gap = std::max(gap, end - last);
    return {std::chrono::duration<double>(end - start).count(), Milliseconds(gap), watch.Paints.size()};
}

// A click on the button as the window system would deliver it, from another thread after a while.
std::thread ClickLater(QWidget* button, std::chrono::milliseconds after, Clock::time_point& clicked) {
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    const QPointF global = button->mapToGlobal(at);
    auto* press = new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
    auto* release = new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {});
    return std::thread([button, after, &clicked, press, release] {
        std::this_thread::sleep_for(after);
        clicked = Clock::now();
        QCoreApplication::postEvent(button, press);
        QCoreApplication::postEvent(button, release);
    });
}

void Report(const char* what, const Outcome& outcome, const MainFrm& window) {
    std::printf("%s: %.2f s, %zu paints, longest gap between paints %.0f ms, status \"%s\", playing %d\n",
                what, outcome.Seconds, outcome.Paints, outcome.LongestGapMs,
                window.SoundStatusLbl->text().toUtf8().constData(), PlayStatus);
}
}  // namespace

// The song saved for the program, on a beat of its library.
int SaveSong(int argc, char** argv) {
    if (argc < 5) return 2;
    const int32_t cells = argc > 5 ? std::atoi(argv[5]) : 2000;
    if (cells < 1) return 2;
    DeepDistinctSong(cells, std::min(cells, MAX_STAR_STEPS));
    // A beat is written to the song by name only once it counts as loaded.
    CurrentSong.Tracks[1].Beat.Name = argv[4];
    CurrentSong.Tracks[1].Beat.Loaded = true;
    OpenSaveClass().Save_Song(argv[2]);
    return SaveStarFile(CurrentSong.Tracks[1].Star, argv[3]) ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--save") return SaveSong(argc, argv);
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    const int32_t cells = argc > 1 ? std::atoi(argv[1]) : 2000;
    const std::chrono::milliseconds stopAfter(argc > 2 ? std::atoi(argv[2]) : 2000);
    if (cells < 1 || stopAfter.count() < 0) return 2;
    StartRenderWorkers();
    TestFolder folder;
    LibraryFolders folders;
    ManualSoundSystem device;
    ResetPlayMod();
    SaveWaveFile(StereoTone(3 * RATE), BeatFolder + "beat.wav");
    DeepDistinctSong(cells, cells);
    {
        MainFrm window;
        window.resize(1000, 600);
        window.show();
        SetPlayView(&window);
        InitSoundDriver(true);
        Report("play all", PlayAll(window), window);

        window.PlayStopBtn->click();
        window.PlayPosTimer_Timer();
        ForgetSounds();
        Clock::time_point clicked;
        std::thread stop = ClickLater(window.PlayStopBtn, stopAfter, clicked);
        const Outcome stopped = PlayAll(window);
        const Clock::time_point idle = Clock::now();
        stop.join();
        Report("stop during the render", stopped, window);
        std::printf("stop click to the end of Play All: %.0f ms\n", Milliseconds(idle - clicked));
        ResetPlayMod();
    }
    ResetSongModel();
    return 0;
}
