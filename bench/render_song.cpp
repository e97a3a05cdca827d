// Opens a song file as the program does, renders the whole song and reports how long that took.
//   render_song PROGRAM_FOLDER SONG_FILE [OUT.wav] [--resave OUT.QvSng]
// A song the reader refuses ends the tool with status 1 after its messages.
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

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
};

bool Parse(int argc, char** argv, Arguments& arguments) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--resave" && i + 1 < argc) {
            arguments.Resave = argv[++i];
        } else if (argument.rfind("--", 0) == 0) {
            return false;
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() < 2 || positional.size() > 3) return false;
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

double RenderMilliseconds() {
    const auto start = std::chrono::steady_clock::now();
    RenderSong();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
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
    const double milliseconds = RenderMilliseconds();
    std::printf("SongStartCell %d\nframes %d\nrender time %.1f ms\n", SongStartCell,
                CurrentSong.SongWave.Length, milliseconds);
    bool written = arguments.WaveOut.empty() || SaveWaveFile(CurrentSong.SongWave, arguments.WaveOut);
    if (!arguments.Resave.empty()) written = Resave(arguments.Resave) && written;
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    StartRenderWorkers();
    Arguments arguments;
    if (!Parse(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: render_song PROGRAM_FOLDER SONG_FILE [OUT.wav] [--resave OUT.QvSng]\n");
        return 2;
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
