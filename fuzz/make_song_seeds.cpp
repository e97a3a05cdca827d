// Writes a few valid song files as the fuzzer's starting corpus: a new song, a song with names only and
// one with embedded beat, star and recording.
#include <cstdio>
#include <filesystem>
#include <string>

#include "SongFuzzSetup.h"
#include "core/SongModel.h"
#include "songs/OpenSaveClass.h"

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
        std::fprintf(stderr, "usage: make_song_seeds CORPUS_FOLDER\n");
        return 2;
    }
    const std::string corpus = argv[1];
    std::filesystem::create_directories(corpus);
    PrepareFuzzProgramFolder();
    NewSong();
    OpenSaveClass().Save_Song(corpus + "/new.QvSng");
    SmallSong();
    SaveBeatsFlag = false;
    OpenSaveClass().Save_Song(corpus + "/names.QvSng");
    SaveBeatsFlag = true;
    OpenSaveClass().Save_Song(corpus + "/embedded.QvSng");
    return 0;
}
