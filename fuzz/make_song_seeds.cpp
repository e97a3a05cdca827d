// Writes the fuzzers' starting corpora, each in a folder of its own under the given one: a few valid song
// files (a new song, a song with names only, one with embedded beat, star and recording), wave files,
// a star file and a settings file as the program writes them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "SongFuzzSetup.h"
#include "core/Settings.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "songfile/OpenSaveClass.h"
#include "sound/WaveFile.h"

namespace {

void SmallSong() {
    NewSong();
    CurrentSong.NumCells = 12;
    for (int32_t t = 1; t <= CurrentSong.NumTracks; ++t) InitTrack(t);
    TrackInfo& music = CurrentSong.Tracks[1];
    music.Cells[2] = CELL_BRUSH;
    music.Beat.Name = "drum";
    music.Beat.Loaded = true;
    music.Beat.Wave = WaveBuffer{16, 1, 11025, {0, 1, 2, 3}, {0}, 3};
    music.Star.Name = "hop";
    for (int32_t s = 1; s <= music.Star.NumberOfSteps; s += 2) {
        music.Star.Steps[s].OnPos = 1;
        music.Star.Steps[s].Volume = 100;
    }
    TrackInfo& recorded = CurrentSong.Tracks[2];
    recorded.Kind = TRACK_RECORDED;
    recorded.Cells[4] = CELL_BRUSH;
    recorded.Beat.Wave = WaveBuffer{16, 2, 11025, {0, 4, 5}, {0, 6, 7}, 2};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_song_seeds CORPORA_FOLDER\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string corpus = root + "/songs", waves = root + "/waves", stars = root + "/stars",
                      settings = root + "/settings";
    for (const std::string& folder : {corpus, waves, stars, settings})
        std::filesystem::create_directories(folder);
    PrepareFuzzProgramFolder();
    NewSong();
    OpenSaveClass().Save_Song(corpus + "/new.QvSng");
    SmallSong();
    SaveBeatsFlag = false;
    OpenSaveClass().Save_Song(corpus + "/names.QvSng");
    SaveBeatsFlag = true;
    OpenSaveClass().Save_Song(corpus + "/embedded.QvSng");
    SaveWaveFile(CurrentSong.Tracks[2].Beat.Wave, waves + "/stereo.wav");
    SaveWaveFile(WaveBuffer{8, 1, 22050, {0, -3, 0, 3}, {0}, 3}, waves + "/eight-bit.wav");
    std::filesystem::copy_file(BeatFolder + "drum.wav", waves + "/drum.wav");
    std::filesystem::copy_file(StarFolder + "hop.QvSta", stars + "/hop.QvSta");
    WriteIniValue("MainWindow", "Position", "120,240", settings + "/settings.ini");
    WriteIniValue("StepCycle", "NumberOfSteps", "4", settings + "/settings.ini");
    return 0;
}
