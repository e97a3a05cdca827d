// Renders one of the heaviest songs the file formats allow and reports the time and the peak memory of
// the process. One song per run, so that each peak belongs to its song:
//   heavy_songs deep-cell | deep-two-tracks | deep-distinct | tracks N | long-header
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/SongModel.h"
#include "core/Startup.h"
#include "platform/LittleEndian.h"
#include "sound/RenderWorkers.h"
#include "sound/SongRender.h"
#include "sound/StepSounds.h"
#include "sound/WaveFile.h"

namespace {
constexpr int32_t RATE = 44100;
constexpr int32_t CELLS = 640;
constexpr int32_t DEEP_STEPS = 256;
constexpr int32_t DEEPEST_PITCH = -64;

WaveBuffer Tone(int32_t frames) {
    WaveBuffer wave = EmptyWave();
    wave.Channels = 1;
    wave.Length = frames;
    wave.LeftData.assign(static_cast<size_t>(frames) + 1, 0);
    for (int32_t i = 1; i <= frames; ++i)
        wave.LeftData[i] = static_cast<int16_t>(9000 * std::sin(2 * M_PI * 220.0 * i / RATE));
    return wave;
}

void Tracks(int32_t count) {
    NewSong();
    CurrentSong.NumTracks = count;
    CurrentSong.Tracks.resize(static_cast<size_t>(count) + 1);
    for (int32_t t = 1; t <= count; ++t) InitTrack(t);
}

// Every track plays the beat file through a star of `steps` steps; distinct steps differ in volume.
void MusicTracks(int32_t count, int32_t steps, int32_t pitch, bool distinct, int32_t painted) {
    Tracks(count);
    for (int32_t t = 1; t <= count; ++t) {
        TrackInfo& track = CurrentSong.Tracks[t];
        track.Beat.Name = "beat";
        track.Star.NumberOfSteps = steps;
        track.Star.Steps.assign(static_cast<size_t>(steps) + 1, StarStep{});
        for (int32_t s = 1; s <= steps; ++s) {
            StarStep& step = track.Star.Steps[s];
            step.OnPos = 1;
            step.PitchShift = pitch;
            step.Volume = distinct ? 1 + s % 200 : 100;
        }
        for (int32_t c = 1; c <= painted; ++c) track.Cells[c] = CELL_BRUSH;
    }
}

// A beat file whose header claims 2 GB of frames, all of them present (a sparse file).
void LongHeaderBeat(const std::string& path) {
    const uint32_t dataBytes = 2000000000u;
    std::ofstream out(path, std::ios::binary);
    out << RiffWaveHeader(16, 2, RATE, dataBytes);
    out.close();
    std::filesystem::resize_file(path, 44 + uint64_t{dataBytes});
}

double RenderSeconds() {
    const auto start = std::chrono::steady_clock::now();
    RenderSong();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Usage() {
    std::fprintf(stderr, "usage: heavy_songs deep-cell|deep-two-tracks|deep-distinct|tracks N|long-header\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    StartRenderWorkers();
    if (argc < 2) return Usage();
    const std::string song = argv[1];
    std::string folder = (std::filesystem::temp_directory_path() / "zubiheavy-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return 1;
    BeatFolder = folder + "/";
    const std::string beatPath = BeatFolder + "beat.wav";
    SaveWaveFile(Tone(3 * RATE), beatPath);

    double seconds = 0;
    if (song == "long-header") {
        LongHeaderBeat(beatPath);
        const auto start = std::chrono::steady_clock::now();
        const WaveBuffer beat = ReadBeatForRender(beatPath);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("beat frames kept: %d\n", beat.Length);
    } else {
        if (song == "deep-cell") {
            MusicTracks(1, DEEP_STEPS, DEEPEST_PITCH, false, 1);
        } else if (song == "deep-two-tracks") {
            MusicTracks(2, DEEP_STEPS, DEEPEST_PITCH, false, 1);
        } else if (song == "deep-distinct") {
            MusicTracks(1, DEEP_STEPS, DEEPEST_PITCH, true, CELLS);
        } else if (song == "tracks" && argc == 3) {
            SaveWaveFile(Tone(100), beatPath);
            MusicTracks(std::atoi(argv[2]), 16, 0, false, CELLS);
        } else {
            return Usage();
        }
        seconds = RenderSeconds();
        std::printf("song frames: %d, channels %d\n", CurrentSong.SongWave.Length,
                    CurrentSong.SongWave.Channels);
    }
    std::filesystem::remove_all(folder);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s: %.2f s, peak resident %.1f MiB\n", song.c_str(), seconds, usage.ru_maxrss / 1024.0);
    return 0;
}
