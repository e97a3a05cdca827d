// Opens a song file as the program does, renders the whole song and reports how long that took and the
// memory the process holds afterwards.
//   render_song PROGRAM_FOLDER SONG_FILE [OUT.wav] [--resave OUT.QvSng]
//   render_song --rounds N [--against OTHER_RENDER_SONG]... PROGRAM_FOLDER SONG_FILE
// With --rounds it renders the song in fresh processes of this tool and of the others, in turn, on one
// core and on all cores, and prints the medians.
// A song the reader refuses ends the tool with status 1 after its messages.
#include <sys/resource.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderRounds.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "platform/RunTimeError.h"
#include "platform/System.h"
#include "qtdesktop/QtPictureReader.h"
#include "songfile/OpenSaveClass.h"
#include "sound/RenderWorkers.h"
#include "sound/SongRender.h"
#include "sound/WaveFile.h"

namespace {

struct Arguments {
    std::string ProgramFolder;
    std::string SongFile;
    std::string WaveOut;
    std::string Resave;
    int Rounds = 0;
    std::vector<std::string> Against;
};

bool Parse(int argc, char** argv, Arguments& arguments) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--resave" && i + 1 < argc) {
            arguments.Resave = argv[++i];
        } else if (argument == "--rounds" && i + 1 < argc) {
            arguments.Rounds = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--against" && i + 1 < argc) {
            arguments.Against.push_back(argv[++i]);
        } else if (argument.rfind("--", 0) == 0) {
            return false;
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() < 2 || positional.size() > 3) return false;
    if (arguments.Rounds > 0 && (positional.size() != 2 || !arguments.Resave.empty())) return false;
    arguments.ProgramFolder = positional[0];
    arguments.SongFile = positional[1];
    if (positional.size() == 3) arguments.WaveOut = positional[2];
    return true;
}

void StartUp(const std::string& programFolder) {
    platform::SetProgramFolder(programFolder);
    InitPaths();
    InitLibraryFolders();
    // Song files written by the program carry their beats and stars unless the user turned that off.
    SaveBeatsFlag = true;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double RenderMilliseconds() {
    const auto start = std::chrono::steady_clock::now();
    RenderSong();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Resident memory of the process: what an idle composer keeps after a render.
double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return -1;
}

bool Resave(const std::string& songFile) {
    try {
        OpenSaveClass().Save_Song(songFile);
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", DescribeError(error).c_str());
        return false;
    }
}

int Run(const Arguments& arguments) {
    if (!OpenSaveClass().Load_Song(arguments.SongFile)) return 1;
    const long faultsBefore = MinorFaults();
    const double milliseconds = RenderMilliseconds();
    std::printf("render page faults %ld\n", MinorFaults() - faultsBefore);
    std::printf("SongStartCell %d\nframes %d\nrender time %.1f ms\nresident after render %.1f MiB\n",
                SongStartCell, CurrentSong.SongWave.Length, milliseconds, ResidentMiB());
    bool written = arguments.WaveOut.empty() || SaveWaveFile(CurrentSong.SongWave, arguments.WaveOut);
    if (!arguments.Resave.empty()) written = Resave(arguments.Resave) && written;
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    StartRenderWorkers();
    Arguments arguments;
    if (!Parse(argc, argv, arguments)) {
        std::fprintf(
            stderr,
            "usage: render_song PROGRAM_FOLDER SONG_FILE [OUT.wav] [--resave OUT.QvSng]\n"
            "       render_song --rounds N [--against OTHER_RENDER_SONG]... PROGRAM_FOLDER SONG_FILE\n");
        return 2;
    }
    if (arguments.Rounds > 0) {
        std::vector<std::string> programs{std::filesystem::read_symlink("/proc/self/exe").string()};
        programs.insert(programs.end(), arguments.Against.begin(), arguments.Against.end());
        return CompareRenderRounds(arguments.Rounds, programs, {arguments.ProgramFolder, arguments.SongFile});
    }
    // Item pictures are read as the program reads them: without the reader every library beat and star
    // would get the blank picture, and a re-saved song would keep only that.
    QCoreApplication application(argc, argv);
    platform::QtPictureReader pictureReader;
    platform::SetPictureReader(&pictureReader);
    StartUp(arguments.ProgramFolder);
    const int status = Run(arguments);
    platform::SetPictureReader(nullptr);
    return status;
}
