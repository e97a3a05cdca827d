// Renders a heavy song cold and compares the time with a plain loop that adds as many 16-bit samples
// into 32-bit accumulators, the least any mix of that song can cost.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "RunFigures.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "songfile/OpenSaveClass.h"
#include "sound/RenderWorkers.h"
#include "sound/SongRender.h"
#include "sound/WaveFile.h"

namespace {
constexpr int32_t MUSIC_TRACKS = 16;
constexpr int32_t STEPS = 16;
constexpr int32_t CELLS = 640;
constexpr int32_t TEMPO = 320;
constexpr int32_t RATE = 44100;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of this process; steadier than the wall clock on a machine shared with other work.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// A stereo tone with a fading envelope, different for every seed.
WaveBuffer Tone(int32_t frames, int32_t seed) {
    WaveBuffer wave = EmptyWave();
    wave.Length = frames;
    wave.LeftData.assign(static_cast<size_t>(frames) + 1, 0);
    wave.RightData.assign(static_cast<size_t>(frames) + 1, 0);
    const double hz = 110.0 * (1 + seed % 7);
    for (int32_t i = 1; i <= frames; ++i) {
        const double fade = 1.0 - static_cast<double>(i) / frames;
        const double phase = 2 * M_PI * hz * i / RATE;
        wave.LeftData[i] = static_cast<int16_t>(12000 * fade * std::sin(phase));
        wave.RightData[i] = static_cast<int16_t>(12000 * fade * std::sin(phase * 1.5));
    }
    return wave;
}

void BuildSong(const std::string& beatFolder) {
    BeatFolder = beatFolder;
    NewSong();
    CurrentSong.NumTracks = MUSIC_TRACKS + 1;
    CurrentSong.Tracks.resize(MUSIC_TRACKS + 2);
    for (int32_t t = 1; t <= MUSIC_TRACKS + 1; ++t) InitTrack(t);
    for (int32_t t = 1; t <= MUSIC_TRACKS; ++t) {
        TrackInfo& track = CurrentSong.Tracks[t];
        track.Beat.Name = "beat" + std::to_string(t);
        const WaveBuffer beat = Tone(RATE / 2, t);
        SaveWaveFile(beat, BeatFolder + track.Beat.Name + ".wav");
        // A song file keeps a track's beat and star only when the beat is loaded and the star named.
        track.Beat.Wave = beat;
        track.Beat.Loaded = true;
        track.Star.Name = "star" + std::to_string(t);
        for (int32_t s = 1; s <= STEPS; ++s) {
            StarStep& step = track.Star.Steps[s];
            step.OnPos = 1;
            step.PitchShift = (s * 5 + t * 3) % 25 - 12;
            step.Volume = 40 + (s * 13 + t * 7) % 120;
            step.Side = (s + t) % 21 - 10;
        }
        for (int32_t c = 1; c <= CELLS; ++c) track.Cells[c] = CELL_BRUSH;
    }
    TrackInfo& recorded = CurrentSong.Tracks[MUSIC_TRACKS + 1];
    recorded.Kind = TRACK_RECORDED;
    recorded.Beat.Wave = Tone(10 * RATE, 99);
    recorded.Beat.Loaded = true;
    for (int32_t c = 1; c <= CELLS; ++c) recorded.Cells[c] = CELL_BRUSH;
}

// The sound a step played: steps equal in volume, pitch and side share the sound one of them holds.
const WaveBuffer& SoundOf(const StarInfo& star, int32_t k) {
    const StarStep& step = star.Steps[k];
    for (int32_t s = 1; s <= STEPS; ++s) {
        const StarStep& holder = star.Steps[s];
        if (holder.WaveReady && holder.Volume == step.Volume && holder.PitchShift == step.PitchShift &&
            holder.Side == step.Side)
            return holder.Wave;
    }
    return step.Wave;
}

// Samples the song mix adds: every placed step sound and the recorded track's sound, both channels.
int64_t MixedSamples() {
    int64_t samples = 0;
    for (int32_t t = 1; t <= MUSIC_TRACKS; ++t) {
        const TrackInfo& track = CurrentSong.Tracks[t];
        int32_t k = 0;
        for (int32_t c = 1; c <= CELLS; ++c) {
            k = k == STEPS ? 1 : k + 1;
            samples += 2 * int64_t{SoundOf(track.Star, k).Length};
        }
    }
    return samples + 2 * int64_t{CurrentSong.Tracks[MUSIC_TRACKS + 1].RenderedWave.Length};
}

int64_t StepSoundBytes() {
    int64_t bytes = 0;
    for (int32_t t = 1; t <= MUSIC_TRACKS; ++t) {
        for (int32_t s = 1; s <= STEPS; ++s) {
            const WaveBuffer& wave = CurrentSong.Tracks[t].Star.Steps[s].Wave;
            bytes += 2 * int64_t(wave.LeftData.size() + wave.RightData.size());
        }
    }
    return bytes;
}

// Distinct samples the song mix has to read: every step sound once and the recorded track's sound.
int64_t DistinctMixedSamples() {
    const WaveBuffer& recorded = CurrentSong.Tracks[MUSIC_TRACKS + 1].RenderedWave;
    return StepSoundBytes() / 2 + int64_t(recorded.LeftData.size() + recorded.RightData.size());
}

// The floor: the same number of samples added from 16-bit sources into 32-bit accumulators as long as
// the song, placed every cell like the step sounds are. The sources together hold as many samples as the
// sounds the song mix reads, so that the floor has to fetch them from memory as the mix does instead of
// adding one small sound that stays in the processor's cache.
double FloorSeconds(int64_t samples, int64_t distinctSamples, int32_t songFrames) {
    const int32_t sourceLength = RATE / 2;
    const int64_t sourceCount = std::max<int64_t>(1, distinctSamples / sourceLength);
    std::vector<int16_t> sources(static_cast<size_t>(sourceCount * sourceLength));
    for (size_t i = 0; i < sources.size(); ++i) sources[i] = static_cast<int16_t>(i * 7);
    std::vector<int32_t> sums(static_cast<size_t>(songFrames) + sourceLength, 0);
    const int32_t cellFrames = RATE * 60 / TEMPO;
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds();
    int64_t offset = 0;
    int64_t next = 0;
    for (int64_t done = 0; done < samples; done += sourceLength) {
        const int16_t* source = sources.data() + next * sourceLength;
        int32_t* target = sums.data() + offset;
        for (int32_t i = 0; i < sourceLength; ++i) target[i] += source[i];
        next = (next + 1) % sourceCount;
        offset = (offset + cellFrames) % songFrames;
    }
    const double seconds = SecondsSince(start);
    std::printf("floor processor time: %.3f s\n", CpuSeconds() - cpuStart);
    int64_t check = 0;
    for (const int32_t sum : sums) check += sum;
    std::printf("(floor checksum %lld)\n", static_cast<long long>(check));
    return seconds;
}

std::string RunSelf(const std::string& arguments) {
    std::string output;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    if (FILE* run = popen(("'" + self + "' " + arguments).c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, run) != nullptr) output += buffer;
        pclose(run);
    }
    return output;
}

// Cold renders in fresh processes, one worker and all workers in turn, so that both meet the same moods
// of a shared machine; the medians and what they make.
int CompareRounds(int rounds) {
    std::vector<double> one, all, oneRatio, songSeconds, peak;
    for (int r = 0; r < rounds; ++r) {
        const std::string single = RunSelf("1");
        const std::string many = RunSelf("0");
        one.push_back(Figure(single, "cold render:"));
        oneRatio.push_back(Figure(single, "ratio:"));
        all.push_back(Figure(many, "cold render:"));
        songSeconds.push_back(Figure(many, "frames ("));
        peak.push_back(std::max(Figure(single, "peak / that ="), Figure(many, "peak / that =")));
        std::printf("round %2d: one worker %.3f s (%.2f x floor), %d workers %.3f s\n", r + 1, one.back(),
                    oneRatio.back(), static_cast<int>(Figure(many, "workers:")), all.back());
    }
    std::printf("medians: one worker %.3f s, %.2f x floor; all workers %.3f s\n", Median(one),
                Median(oneRatio), Median(all));
    std::printf("speed-up: %.2f (target >= 4 on 8 cores); song s / render s: %.0f (target >= 1000)\n",
                Median(one) / Median(all), Median(songSeconds) / Median(all));
    std::printf("highest peak resident / (song + step sounds): %.2f (target <= 2)\n",
                *std::max_element(peak.begin(), peak.end()));
    return 0;
}

// Renders the song again with every step sound made anew, in memory this process already has, and gives
// the least time of those renders: what the render costs once its memory has been written before.
double WarmSeconds(int renders) {
    double least = 0;
    for (int r = 0; r < renders; ++r) {
        for (TrackInfo& track : CurrentSong.Tracks) {
            track.RenderedValid = false;
            for (StarStep& step : track.Star.Steps) step.WaveReady = false;
        }
        CurrentSong.SongWaveValid = false;
        const auto start = Clock::now();
        RenderSong();
        const double seconds = SecondsSince(start);
        least = r == 0 ? seconds : std::min(least, seconds);
    }
    return least;
}

// Lays the song out as a program folder holds it, beats in its library and the song file with its beats
// and stars, so that render_song of any build opens the same song.
int WriteSong(const std::string& programFolder) {
    const std::string library = programFolder + "/Zubi/";
    for (const char* folder : {"Beats", "Stars", "Songs"})
        std::filesystem::create_directories(library + folder);
    BuildSong(library + "Beats/");
    SaveBeatsFlag = true;
    const std::string song = library + "Songs/Heavy.QvSng";
    OpenSaveClass().Save_Song(song);
    std::printf("%s\n", song.c_str());
    return 0;
}

rusage Usage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}
}  // namespace

// render_bench [WORKERS]: the render on that many workers (default or 0: one per core).
// render_bench --rounds N: N rounds of one worker against all workers.
// render_bench --write-song PROGRAM_FOLDER: writes the song for render_song.
int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--rounds") return CompareRounds(std::max(1, std::atoi(argv[2])));
    if (argc > 2 && std::string(argv[1]) == "--write-song") return WriteSong(argv[2]);
    if (argc > 1) SetRenderWorkers(std::atoi(argv[1]));
    // As the composer does when it starts.
    StartRenderWorkers();
    std::printf("workers: %d\n", RenderWorkers());
    std::string folder = (std::filesystem::temp_directory_path() / "zubibench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return 1;
    BuildSong(folder + "/");

    const long faultsBefore = Usage().ru_minflt;
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds();
    RenderSong();
    const double renderSeconds = SecondsSince(start);
    std::printf("render processor time: %.3f s\n", CpuSeconds() - cpuStart);
    // First writes to fresh memory fault page by page, which costs far more under some virtual machines.
    std::printf("render page faults: %ld\n", Usage().ru_minflt - faultsBefore);
    const long peakKiB = Usage().ru_maxrss;

    const WaveBuffer& song = CurrentSong.SongWave;
    const int64_t songBytes = 2 * int64_t(song.LeftData.size() + song.RightData.size());
    const int64_t stepBytes = StepSoundBytes();
    const int64_t samples = MixedSamples();
    const double floorSeconds = FloorSeconds(samples, DistinctMixedSamples(), song.Length);
    const double warmSeconds = WarmSeconds(5);
    std::filesystem::remove_all(folder);

    const double songSeconds = static_cast<double>(song.Length) / RATE;
    std::printf("song: %d frames (%.1f s), %lld samples mixed\n", song.Length, songSeconds,
                static_cast<long long>(samples));
    std::printf("cold render:        %8.3f s\n", renderSeconds);
    std::printf("floor (plain adds): %8.3f s\n", floorSeconds);
    std::printf("warm render:        %8.3f s (least of 5, step sounds made anew)\n", warmSeconds);
    std::printf("ratio:              %8.2f (target <= 1.5 on one worker)\n", renderSeconds / floorSeconds);
    std::printf("song s / render s:  %8.1f\n", songSeconds / renderSeconds);
    std::printf("peak resident:      %8.1f MiB\n", peakKiB / 1024.0);
    std::printf("song + step sounds: %8.1f MiB (peak / that = %.2f, target <= 2)\n",
                (songBytes + stepBytes) / 1048576.0, peakKiB * 1024.0 / (songBytes + stepBytes));
    return 0;
}
