/*
 * Gives a fuzzing process its own program folder in the temp directory, named by process id so
 * that parallel runs stay apart, and deletes it at normal exit.
 */
#include "SongFuzzSetup.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/SongModel.h"
#include "core/Startup.h"
#include "platform/System.h"
#include "services/Dialogs.h"
#include "sound/StarFile.h"
#include "sound/WaveFile.h"

namespace {

class SilentDialogs : public services::DialogService {
public:
    int MsgBox(const std::string&, services::MsgButtons, services::MsgIcon, const services::MsgTitle&,
               services::MsgDefault) override {
        return services::ANSWER_OK;
    }
    std::string InputBox(const std::string&, const std::string&, const std::string&) override { return ""; }
    services::FileDialogResult FileDialog(const services::FileDialogRequest&) override { return {}; }
};

// Outlives RemoveFolder: its destructor is registered before the atexit call, so it runs after
// that handler.
std::string folder;

void RemoveFolder() {
    std::error_code ignored;
    // With the error code a failed removal doesn't throw, which in an exit handler would end in
    // std::terminate.
    std::filesystem::remove_all(folder, ignored);
}

void WriteLibrary() {
    std::filesystem::create_directories(BeatFolder);
    std::filesystem::create_directories(StarFolder);
    // Samples count from 1, so 800 frames take 801 slots; the mono sound leaves the right channel
    // one slot.
    SaveWaveFile(WaveBuffer{16, 1, 11025, Samples(801, 3), {0}, 800}, BeatFolder + "drum.wav");
    StarInfo star;
    star.CreatedBy = "Fuzz";
    star.NumberOfSteps = 4;
    star.Steps.assign(5, StarStep{});
    for (StarStep& step : star.Steps) {
        step.OnPos = 1;
        step.PitchShift = 2;
        step.Volume = 100;
    }
    SaveStarFile(star, StarFolder + "hop.QvSta");
}

}  // namespace

void PrepareFuzzProgramFolder() {
    static SilentDialogs dialogs;
    services::SetDialogs(&dialogs);
    folder = (std::filesystem::temp_directory_path() / ("zubifuzz-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    std::atexit(RemoveFolder);
    platform::SetProgramFolder(folder);
    platform::SetTempPath(folder + "/");
    InitPaths();
    InitLibraryFolders();
    // Comes last because it writes into BeatFolder and StarFolder, which must be set by then.
    WriteLibrary();
}
