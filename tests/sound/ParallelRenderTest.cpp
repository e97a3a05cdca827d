#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "RenderFixture.h"
#include "RenderGuards.h"
#include "core/BusyIndicator.h"
#include "core/Startup.h"
#include "sound/RenderWorkers.h"
#include "sound/SongRender.h"

namespace {

TEST(RenderWorkers, RunEveryJobOnceAndStopCleanly) {
    const WorkersGuard guard(0);
    for (const int workers : {1, 2, 5, 8}) {
        SetRenderWorkers(workers);
        for (const size_t jobs : {size_t{0}, size_t{1}, size_t{3}, size_t{100}}) {
            std::vector<std::atomic<int>> runs(jobs);
            RunParallel(jobs, [&runs](size_t i) { ++runs[i]; });
            for (size_t i = 0; i < jobs; ++i) EXPECT_EQ(runs[i], 1) << workers << " workers, job " << i;
        }
        StopRenderWorkers();
    }
}

size_t ThreadsOfThisProcess() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// A thread that has been joined may still be listed for a moment while the system finishes it: the count
// is given once it has come down to the one expected, or as it stands after a few seconds.
size_t ThreadsOnceEnded(size_t expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    size_t count = ThreadsOfThisProcess();
    while (count > expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        count = ThreadsOfThisProcess();
    }
    return count;
}

// The composer starts its workers ahead of the first render; starting twice or running after it must not
// add threads, and stopping ends every one of them.
TEST(RenderWorkers, StartAheadKeepsOneThreadPerWorker) {
    const WorkersGuard guard(0);
    StopRenderWorkers();
    const size_t alone = ThreadsOfThisProcess();
    for (const int workers : {1, 3, 8}) {
        SetRenderWorkers(workers);
        StartRenderWorkers();
        StartRenderWorkers();
        EXPECT_EQ(ThreadsOfThisProcess(), alone + static_cast<size_t>(workers) - 1) << workers << " workers";
        std::atomic<int> ran{0};
        RunParallel(20, [&ran](size_t) { ++ran; });
        EXPECT_EQ(ran, 20);
        EXPECT_EQ(ThreadsOfThisProcess(), alone + static_cast<size_t>(workers) - 1) << workers << " workers";
        StopRenderWorkers();
        EXPECT_EQ(ThreadsOnceEnded(alone), alone) << workers << " workers";
    }
}

TEST(RenderWorkers, FirstFailureReachesTheCaller) {
    const WorkersGuard guard(0);
    for (const int workers : {1, 4}) {
        SetRenderWorkers(workers);
        std::atomic<int> ran{0};
        EXPECT_THROW(RunParallel(50,
                                 [&ran](size_t i) {
                                     ++ran;
                                     if (i == 7) throw std::runtime_error("job 7");
                                 }),
                     std::runtime_error)
            << workers << " workers";
        EXPECT_GE(ran, 8) << workers << " workers";
        // The pool still works after a failure.
        std::atomic<int> after{0};
        RunParallel(10, [&after](size_t) { ++after; });
        EXPECT_EQ(after, 10);
    }
}

// A busy window whose first pulse lets in a handler, as the window's pulses do while a run waits.
class PulsedHandler : public BusyIndicator {
public:
    explicit PulsedHandler(std::function<void()> handler) : handler(std::move(handler)) {}
    void Begin() override {}
    void End() override {}
    void Pulse() override {
        if (std::exchange(pending, false)) handler();
    }

private:
    std::function<void()> handler;
    bool pending = true;
};

// Whether the flag came up before the deadline.
bool WaitUntil(const std::atomic<bool>& flag, std::chrono::seconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!flag && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

// A handler let in by a pulse asks for a run of its own while a worker is still busy with the run under
// way: it completes without waiting for that worker, and both runs do every job once.
TEST(RenderWorkers, RunAskedForFromAPulseCompletesBesideTheRunUnderWay) {
    const WorkersGuard twoWorkers(2);
    // Far longer than any job here takes, far shorter than the test's time limit.
    constexpr std::chrono::seconds HANG{10};
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> workerBusy{false};
    std::atomic<bool> nestedDone{false};
    std::atomic<bool> workerGaveUp{false};
    std::vector<std::atomic<int>> outer(2);
    std::vector<std::atomic<int>> nested(5);
    PulsedHandler window([&] {
        RunParallel(nested.size(), [&nested](size_t i) { ++nested[i]; });
        nestedDone = true;
    });
    SetBusyIndicator(&window);
    {
        const BusyScope busy;
        RunParallel(outer.size(), [&](size_t i) {
            ++outer[i];
            if (std::this_thread::get_id() == caller) {
                // The worker has the other job before the caller waits for it and pulses.
                WaitUntil(workerBusy, HANG);
            } else {
                // A long piece of the outer run, still at work when the pulse comes.
                workerBusy = true;
                workerGaveUp = !WaitUntil(nestedDone, HANG);
            }
        });
    }
    SetBusyIndicator(nullptr);
    EXPECT_TRUE(nestedDone);
    EXPECT_FALSE(workerGaveUp) << "the run asked for from the pulse waited for the worker of the outer run";
    for (size_t i = 0; i < outer.size(); ++i) EXPECT_EQ(outer[i], 1) << "outer job " << i;
    for (size_t i = 0; i < nested.size(); ++i) EXPECT_EQ(nested[i], 1) << "nested job " << i;
}

// A song built from a seed: music tracks of many pitches, sides and volumes on beats of their own, and
// recorded tracks, some loud enough to clamp.
class GeneratedSong : public RenderFixture {
protected:
    struct Shape {
        const char* what;
        int32_t musicTracks;
        int32_t recordedTracks;
        int32_t cells;
        int32_t tempo;
        int16_t loudness;
    };

    static WaveBuffer Tone(int32_t frames, int32_t seed, int16_t loudness, int32_t channels) {
        WaveBuffer wave = Constant(frames, 0, channels);
        for (int32_t i = 1; i <= frames; ++i) {
            const double phase = 2 * M_PI * (110.0 + 37 * seed) * i / 44100;
            wave.LeftData[i] = static_cast<int16_t>(loudness * std::sin(phase));
            if (channels == 2) wave.RightData[i] = static_cast<int16_t>(loudness * std::cos(phase * 1.3));
        }
        return wave;
    }

    void Build(const Shape& shape) {
        const int32_t tracks = shape.musicTracks + shape.recordedTracks;
        CurrentSong.NumCells = shape.cells;
        CurrentSong.Tempo = shape.tempo;
        CurrentSong.NumTracks = tracks;
        CurrentSong.Tracks.assign(static_cast<size_t>(tracks) + 1, TrackInfo{});
        for (int32_t t = 1; t <= tracks; ++t) InitTrack(t);
        for (int32_t t = 1; t <= shape.musicTracks; ++t) {
            GiveBeat(t, "beat" + std::to_string(t), Tone(2000 + 500 * t, t, shape.loudness, 1 + t % 2));
            std::vector<StepValues> steps;
            for (int32_t s = 1; s <= 8 + t % 5; ++s)
                steps.push_back(
                    {s % 4 == 0 ? 0 : 1, (s * 7 + t * 3) % 25 - 12, 40 + (s * 13 + t) % 90, (s + t) % 7 - 3});
            GiveStar(t, steps);
            for (int32_t c = 1 + t; c <= shape.cells; c += 1 + (c + t) % 3) Paint(t, c, c);
        }
        for (int32_t r = 1; r <= shape.recordedTracks; ++r) {
            const int32_t t = shape.musicTracks + r;
            GiveRecording(t, Tone(30000 + 7000 * r, 50 + r, shape.loudness, 2));
            Paint(t, 2 * r, shape.cells / 2);
        }
    }

    // The rendered song and every cached step sound, for comparing renders.
    static std::vector<WaveBuffer> Outcome() {
        std::vector<WaveBuffer> outcome{CurrentSong.SongWave};
        for (int32_t t = 1; t <= CurrentSong.NumTracks; ++t) {
            for (const StarStep& step : CurrentSong.Tracks[t].Star.Steps) outcome.push_back(step.Wave);
        }
        return outcome;
    }
};

TEST_F(GeneratedSong, EveryWorkerCountRendersTheSameSamples) {
    const WorkersGuard guard(0);
    const Shape shapes[] = {
        {"one quiet track", 1, 0, 40, 320, 3000},
        {"many pitches and a recording", 6, 1, 160, 320, 9000},
        {"loud overlaps that clamp", 5, 2, 120, 640, 30000},
        {"a long slow song", 3, 1, 200, 60, 12000},
        {"recordings only", 0, 3, 60, 320, 20000},
    };
    for (const Shape& shape : shapes) {
        std::vector<WaveBuffer> first;
        for (const int workers : {1, 2, 3, 8}) {
            SetUp();
            Build(shape);
            SetRenderWorkers(workers);
            RenderSong();
            ASSERT_TRUE(CurrentSong.SongWaveValid) << shape.what;
            ASSERT_GT(CurrentSong.SongWave.Length, 0) << shape.what;
            if (workers == 1) {
                first = Outcome();
                continue;
            }
            const std::vector<WaveBuffer> outcome = Outcome();
            ASSERT_EQ(outcome.size(), first.size()) << shape.what;
            for (size_t i = 0; i < outcome.size(); ++i)
                EXPECT_TRUE(outcome[i] == first[i])
                    << shape.what << ", " << workers << " workers, sound " << i;
        }
    }
}

}  // namespace
