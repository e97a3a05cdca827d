// How quickly a play command is heard and how closely the play position follows the real clock, on the
// default sound output. Run it against the private server:
//   eval "$(tools/sound-server.sh start build/sound-server)" && build/bench/playback_bench
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "playback/PlayMod.h"
#include "soundserver/ServerSoundSystem.h"

namespace {

constexpr int32_t RATE = 44100;
constexpr int START_RUNS = 10;
constexpr int DRIFT_SECONDS = 10;

struct Sample {
    double WallMs;
    double PositionMs;
};

WaveBuffer Tone(int32_t frames) {
    WaveBuffer sound{16, 2, RATE, Samples(frames + 1), Samples(frames + 1), frames};
    for (int32_t i = 1; i <= frames; ++i) {
        sound.LeftData[i] = sound.RightData[i] = static_cast<int16_t>(8000 * std::sin(i * 0.0627));
    }
    return sound;
}

// Plays the sound and records every new play position against the wall clock until the play ends.
std::vector<Sample> Follow(const WaveBuffer& sound) {
    std::vector<Sample> samples;
    QElapsedTimer clock;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    int32_t seen = PlayPos = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (PlayPos != seen) {
            seen = PlayPos;
            samples.push_back({clock.nsecsElapsed() / 1e6, (PlayPos - 1) * 1000.0 / RATE});
        }
        if (PlayStatus == 0) QCoreApplication::quit();
    });
    poll.start(1);
    clock.start();
    PlayWave(sound, "Playing", false);
    QCoreApplication::exec();
    return samples;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? NAN : values[values.size() / 2];
}

// Wall time minus position, averaged over the samples within one second of the given end.
double MeanLead(const std::vector<Sample>& samples, bool atEnd) {
    const double edge = atEnd ? samples.back().WallMs - 1000 : samples.front().WallMs + 1000;
    double sum = 0;
    int count = 0;
    for (const Sample& s : samples) {
        if (atEnd ? s.WallMs >= edge : s.WallMs <= edge) {
            sum += s.WallMs - s.PositionMs;
            ++count;
        }
    }
    return sum / count;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    services::ServerSoundSystem sounds;
    services::SetSoundSystem(&sounds);
    InitSoundDriver(true);
    if (SoundDriver != 1) {
        std::fprintf(stderr, "no buffered sound output (driver %d)\n", SoundDriver);
        return 1;
    }

    std::vector<double> starts;
    for (int run = 0; run < START_RUNS; ++run) {
        const std::vector<Sample> samples = Follow(Tone(RATE / 5));
        if (!samples.empty()) starts.push_back(samples.front().WallMs);
    }
    std::printf("start: play command to first notification, median %.1f ms, worst %.1f ms (%zu runs)\n",
                Median(starts), *std::max_element(starts.begin(), starts.end()), starts.size());

    const std::vector<Sample> samples = Follow(Tone(RATE * DRIFT_SECONDS));
    double worst = 0;
    const double firstLead = samples.front().WallMs - samples.front().PositionMs;
    for (const Sample& s : samples) worst = std::max(worst, std::abs(s.WallMs - s.PositionMs - firstLead));
    std::printf(
        "drift: over %d s, %.1f ms (mean of the last second against the first), widest %.1f ms, "
        "%zu positions\n",
        DRIFT_SECONDS, MeanLead(samples, true) - MeanLead(samples, false), worst, samples.size());

    ReleasePlayDll();
    services::SetSoundSystem(nullptr);
    return 0;
}
