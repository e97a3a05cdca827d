// Renders or opens one of the heaviest songs and library files the file formats allow and reports the
// time and the peak memory of the process. One case per run, so that each peak belongs to its case:
//   heavy_songs deep-cell | deep-two-tracks | deep-distinct | tracks N | long-header | distinct N
//   heavy_songs empty-tracks N | one-beat-tracks N | big-picture N | missing-beats N | sparse-song
//   heavy_songs recordings N [SECONDS]
//   heavy_songs blank-settings | blank-star
//   heavy_songs library-tracks N [OUT.wav] | deep-own-stars N [OUT.wav]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "core/Settings.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "platform/BmpFile.h"
#include "platform/LittleEndian.h"
#include "platform/Profile.h"
#include "qtdesktop/QtPictureReader.h"
#include "songfile/BodyWriter.h"
#include "songfile/OpenSaveClass.h"
#include "songfile/SongBlocks.h"
#include "sound/RenderWorkers.h"
#include "sound/SongRender.h"
#include "sound/StarFile.h"
#include "sound/StepSounds.h"
#include "sound/WaveFile.h"

namespace {
constexpr int32_t RATE = 44100;
constexpr int32_t CELLS = 640;
constexpr int32_t DEEP_STEPS = 256;
constexpr int32_t DEEPEST_PITCH = -64;

WaveBuffer Tone(int32_t frames, int32_t channels = 1) {
    WaveBuffer wave = EmptyWave();
    wave.Channels = channels;
    wave.Length = frames;
    wave.LeftData.assign(static_cast<size_t>(frames) + 1, 0);
    for (int32_t i = 1; i <= frames; ++i)
        wave.LeftData[i] = static_cast<int16_t>(9000 * std::sin(2 * M_PI * 220.0 * i / RATE));
    if (channels == 2) wave.RightData = wave.LeftData;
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

// One track whose star has a step per cell, every step at the deepest pitch with a volume of its own, on
// a 3-second stereo beat at the fastest tempo: every cell makes a long sound of its own.
void DistinctSteps(int32_t cells) {
    MusicTracks(1, cells, DEEPEST_PITCH, false, 0);
    CurrentSong.NumCells = cells;
    CurrentSong.Tempo = 6000;
    TrackInfo& track = CurrentSong.Tracks[1];
    track.Cells.assign(static_cast<size_t>(cells) + 1, CELL_BRUSH);
    for (int32_t s = 1; s <= cells; ++s) track.Star.Steps[s].Volume = s;
}

// A library item named by a song body, by the item's name alone; nothing when the name is empty.
void AppendItemName(std::vector<int32_t>& body, const std::string& itemName) {
    if (itemName.empty()) {
        body.push_back(0);
        return;
    }
    std::vector<int32_t> name;
    Text_To_Longs(itemName, name);
    body.push_back(1);
    body.insert(body.end(), name.begin(), name.end());
    body.push_back(0);
}

// A star carried by a song body: `steps` sounding steps lowered by `pitch` semitones.
void AppendOwnStar(std::vector<int32_t>& body, int32_t steps, int32_t pitch) {
    const auto appendText = [&body](const std::string& text) {
        std::vector<int32_t> block;
        Text_To_Longs(text, block);
        body.insert(body.end(), block.begin(), block.end());
    };
    body.push_back(1);
    appendText("own");
    body.push_back(1);
    appendText("");  // its date
    appendText("");  // its author
    AppendPictureBlock(body, Picture::Filled(PICTURE_SIDE, PICTURE_SIDE, 0x336699));
    body.push_back(steps);
    for (int32_t s = 1; s <= steps; ++s) body.insert(body.end(), {1, pitch, 0, 100});
}

// A song file of music tracks of `cells` cells with the first painted; appendItems adds track t's beat and
// star.
std::string SongOfTracks(int32_t count, int32_t cells,
                         const std::function<void(std::vector<int32_t>&, int32_t)>& appendItems) {
    std::vector<int32_t> body{0, count, cells, 320, 1, 0, 1, 0};
    for (int32_t t = 1; t <= count; ++t) {
        body.insert(body.end(), {TRACK_MUSIC, CELL_BRUSH});
        body.insert(body.end(), static_cast<size_t>(cells) - 1, CELL_EMPTY);
        appendItems(body, t);
    }
    body[0] = static_cast<int32_t>(body.size() - 1);
    std::string file = "QvSng\r\nFile Version=1.1\r\nData=";
    for (const int32_t value : body) file += LittleEndianBytes(value);
    return file + LittleEndianBytes(0) + "\r\nEOF";
}

// A song file of one-cell music tracks, each naming the beat that beatOfTrack gives it (none when empty)
// and the library star of the given name (the default star when empty).
std::string SongOfTracks(int32_t count, const std::function<std::string(int32_t)>& beatOfTrack,
                         const std::string& starName = "") {
    return SongOfTracks(count, 1, [&](std::vector<int32_t>& body, int32_t t) {
        AppendItemName(body, beatOfTrack(t));
        AppendItemName(body, starName);
    });
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// An INI-style file of 63 MB of blank lines before the section that is looked up.
std::string BlankLines(const std::string& section) {
    return std::string(63 * 1024 * 1024, '\n') + "[" + section + "]\r\n";
}

// The settings a start reads and writes, on a settings file that is mostly blank lines.
void ReadAndWriteSettings(const std::string& file) {
    for (const char* key : {"ZubiDecompRel1", "SaveBeats", "WavFileSelPath", "PictureSelectPath"})
        ReadIniValue("General", key, "0", file);
    for (const char* key : {"WindowState", "Size", "Position"}) ReadIniValue("MainWindow", key, "-1", file);
    // A start writes its figures together.
    const platform::ProfileWriteBatch figures;
    for (const char* key : {"InstalledPath", "FreeHardDisk", "DirectXInstalled", "PhyMemorySz",
                            "PhyMemoryLoad", "TotalPhyMemory"})
        WriteIniValue("General", key, "1", file);
}

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double OpenSongFile(const std::string& path) {
    return SecondsOf([&path] {
        OpenSaveClass opener;
        opener.Load_Song(path);
        std::printf("tracks opened: %d\n", CurrentSong.NumTracks);
    });
}

double OpenSong(const std::string& bytes) {
    const std::string path = BeatFolder + "tracks.QvSng";
    WriteFile(path, bytes);
    return OpenSongFile(path);
}

// A 3-second stereo beat with a picture of the given side in the library.
void LibraryBeat(const std::string& beatName, int pictureSide) {
    SaveWaveFile(Tone(3 * RATE, 2), BeatFolder + beatName + ".wav");
    WriteFile(BeatFolder + beatName + ".bmp",
              platform::BmpBytes(Picture::Filled(pictureSide, pictureSide, 0x336699)));
}

// Opens a song of many tracks; the beat, when named, is a 3-second stereo sound with a picture of the
// given side in the library.
double OpenTracks(int32_t count, const std::string& beatName, int pictureSide) {
    if (!beatName.empty()) LibraryBeat(beatName, pictureSide);
    return OpenSong(SongOfTracks(count, [&beatName](int32_t) { return beatName; }));
}

// A song of one-cell tracks on the library's beat and on a library star of sixteen sounding steps.
void OpenLibraryTracks(int32_t count) {
    LibraryBeat("beat", 32);
    StarFolder = BeatFolder;
    StarInfo star;
    star.NumberOfSteps = 16;
    star.Steps.assign(17, StarStep{1, 0, 100, 0, {}, false});
    SaveStarFile(star, StarFolder + "star.QvSta");
    OpenSong(SongOfTracks(
        count, [](int32_t) { return std::string("beat"); }, "star"));
}

// A song of tracks of 640 cells, the first painted, on the library's beat, each with a star of its own of
// 256 steps lowered by 64 semitones.
void OpenDeepOwnStars(int32_t count) {
    LibraryBeat("beat", 32);
    OpenSong(SongOfTracks(count, CELLS, [](std::vector<int32_t>& body, int32_t) {
        AppendItemName(body, "beat");
        AppendOwnStar(body, DEEP_STEPS, DEEPEST_PITCH);
    }));
}

// Opens a song of tracks that each name a beat of their own, none of them in a beat folder that holds
// as many files as the factory library's.
double OpenMissingBeats(int32_t count) {
    constexpr int FACTORY_BEATS = 30;
    for (int b = 1; b <= FACTORY_BEATS; ++b) {
        for (const char* extension : {".wav", ".bmp"})
            WriteFile(BeatFolder + "Factory" + std::to_string(b) + extension, "RIFF");
    }
    return OpenSong(SongOfTracks(count, [](int32_t t) {
        char name[16];
        std::snprintf(name, sizeof name, "beat%06d", t);
        return std::string(name);
    }));
}

// Opens a song file of 2 GB that holds nothing (a sparse file).
double OpenSparseSong() {
    const std::string path = BeatFolder + "sparse.QvSng";
    WriteFile(path, "");
    std::filesystem::resize_file(path, uint64_t{2} << 30);
    return OpenSongFile(path);
}

// A start finds its settings file as an earlier run left it, not just written.
void WriteSettledFile(const std::string& path, const std::string& bytes) {
    WriteFile(path, bytes);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
}

double LookUpBlankSettings() {
    const std::string file = BeatFolder + "settings.ini";
    WriteSettledFile(file, BlankLines("General"));
    return SecondsOf([&file] { ReadAndWriteSettings(file); });
}

double LoadBlankStar() {
    StarFolder = BeatFolder;
    WriteSettledFile(StarFolder + "blank.QvSta", BlankLines("StepCycle") + "NumberOfSteps=8\r\n");
    return SecondsOf([] {
        StarInfo star;
        star.Name = "blank";
        LoadStar(star);
        std::printf("star steps: %d\n", star.NumberOfSteps);
    });
}

// The rendered song goes to the wave file when one is named, to compare renders.
double RenderSeconds(const std::string& wavePath) {
    const double seconds = SecondsOf([] {
        RenderSong();
        std::printf("song frames: %d, channels %d, refusal \"%s\"\n", CurrentSong.SongWave.Length,
                    CurrentSong.SongWave.Channels, SongRenderRefusal.c_str());
    });
    if (!wavePath.empty()) SaveWaveFile(CurrentSong.SongWave, wavePath);
    return seconds;
}

// A song of count recorded tracks of the given seconds each, each painted once over its length, saved by the
// program in a child process so that this one's peak is the open's and the render's own; then opened and
// rendered.
double OpenRecordings(int32_t count, int32_t seconds) {
    const std::string path = BeatFolder + "recordings.QvSng";
    if (const pid_t child = fork(); child == 0) {
        Tracks(count);
        const WaveBuffer recording = Tone(seconds * RATE, 2);
        for (int32_t t = 1; t <= count; ++t) {
            TrackInfo& track = CurrentSong.Tracks[t];
            track.Kind = TRACK_RECORDED;
            track.Beat.Wave = recording;
            track.Beat.Loaded = true;
            // Painted from the first cell for as long as the recording lasts at the usual tempo: each
            // plays once, as a child's song of recordings does.
            const auto painted = static_cast<int32_t>(std::ceil(seconds * CurrentSong.Tempo / 60.0));
            std::fill_n(track.Cells.begin() + 1, std::min(painted, CELLS), CELL_BRUSH);
        }
        OpenSaveClass().Save_Song(path);
        _exit(0);
    } else if (child < 0 || waitpid(child, nullptr, 0) != child) {
        return -1;
    }
    const double opening = OpenSongFile(path);
    const double rendering = RenderSeconds("");
    std::printf("opened in %.2f s, rendered in %.2f s\n", opening, rendering);
    return opening + rendering;
}

// The cases that open files rather than render; a negative time when the case is not one of them.
double OpenCase(const std::string& name, int32_t count, int32_t seconds) {
    if (name == "empty-tracks" && count > 0) return OpenTracks(count, "", 0);
    if (name == "one-beat-tracks" && count > 0) return OpenTracks(count, "beat", 32);
    if (name == "big-picture" && count > 0) return OpenTracks(count, "beat", 5700);
    if (name == "missing-beats" && count > 0) return OpenMissingBeats(count);
    if (name == "sparse-song") return OpenSparseSong();
    if (name == "recordings" && count > 0) return OpenRecordings(count, seconds);
    if (name == "blank-settings") return LookUpBlankSettings();
    if (name == "blank-star") return LoadBlankStar();
    return -1;
}

// A beat file whose header claims 2 GB of frames, all of them present (a sparse file).
void LongHeaderBeat(const std::string& path) {
    const uint32_t dataBytes = 2000000000u;
    std::ofstream out(path, std::ios::binary);
    out << RiffWaveHeader(16, 2, RATE, dataBytes);
    out.close();
    std::filesystem::resize_file(path, 44 + uint64_t{dataBytes});
}

// The cases that render; a negative time when the case is not one of them.
double RenderCase(const std::string& name, int32_t count, const std::string& beatPath,
                  const std::string& wavePath) {
    if (name == "long-header") {
        LongHeaderBeat(beatPath);
        return SecondsOf(
            [&beatPath] { std::printf("beat frames kept: %d\n", ReadBeatForRender(beatPath).Length); });
    }
    if (name == "deep-cell") {
        MusicTracks(1, DEEP_STEPS, DEEPEST_PITCH, false, 1);
    } else if (name == "deep-two-tracks") {
        MusicTracks(2, DEEP_STEPS, DEEPEST_PITCH, false, 1);
    } else if (name == "deep-distinct") {
        MusicTracks(1, DEEP_STEPS, DEEPEST_PITCH, true, CELLS);
    } else if (name == "distinct" && count > 0) {
        SaveWaveFile(Tone(3 * RATE, 2), beatPath);
        DistinctSteps(count);
    } else if (name == "tracks" && count > 0) {
        SaveWaveFile(Tone(100), beatPath);
        MusicTracks(count, 16, 0, false, CELLS);
    } else if (name == "library-tracks" && count > 0) {
        OpenLibraryTracks(count);
    } else if (name == "deep-own-stars" && count > 0) {
        OpenDeepOwnStars(count);
    } else {
        return -1;
    }
    return RenderSeconds(wavePath);
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: heavy_songs deep-cell|deep-two-tracks|deep-distinct|tracks N|long-header|distinct N|\n"
        "                   empty-tracks N|one-beat-tracks N|big-picture N|missing-beats N|sparse-song|\n"
        "                   recordings N [SECONDS]|blank-settings|blank-star|library-tracks N [OUT.wav]|\n"
        "                   deep-own-stars N [OUT.wav]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    StartRenderWorkers();
    if (argc < 2) return Usage();
    const std::string name = argv[1];
    // N of the cases that take one; 0 for the others.
    const int32_t count = argc >= 3 ? std::atoi(argv[2]) : 0;
    const std::string wavePath = argc >= 4 ? argv[3] : "";
    std::string folder = (std::filesystem::temp_directory_path() / "zubiheavy-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return 1;
    BeatFolder = folder + "/";
    const std::string beatPath = BeatFolder + "beat.wav";
    SaveWaveFile(Tone(3 * RATE), beatPath);
    platform::QtPictureReader pictures;
    platform::SetPictureReader(&pictures);

    double seconds = OpenCase(name, count, argc == 4 ? std::atoi(argv[3]) : 60);
    if (seconds < 0) seconds = RenderCase(name, count, beatPath, wavePath);
    std::filesystem::remove_all(folder);
    if (seconds < 0) return Usage();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s: %.2f s, peak resident %.1f MiB\n", name.c_str(), seconds, usage.ru_maxrss / 1024.0);
    return 0;
}
