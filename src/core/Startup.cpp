/*
 * Works out the program's folders as global strings and prepares the libraries on disk. InitPaths
 * must come first, then InitLibraryFolders, then CreateLibraryFolders, because each builds on
 * strings the one before has set. ProgramFolderWritable needs only AppPath.
 */
#include "core/Startup.h"

#include <filesystem>
#include <fstream>

#include "core/Helpers.h"
#include "core/Settings.h"
#include "core/SongModel.h"
#include "platform/AtomicFile.h"
#include "platform/RunTimeError.h"
#include "platform/System.h"
#include "platform/TextRuntime.h"

bool ErrorTrap = false;
std::string AppPath;
std::string TempFolder;
std::string BaseFolder;
std::string BeatFolder;
std::string StarFolder;
std::string SongFolder;
std::string HelpFile;

void InitPaths() {
    AppPath = platform::ProgramFolder();
    TempFolder = platform::TempPath();
    // "/tmp/" becomes "/tmp"; a lone "/" becomes empty and so ends in the fallback below.
    if (!TempFolder.empty() && TempFolder.back() == '/') TempFolder.pop_back();
    // With an error code the file queries don't throw: a folder that can't be examined counts as
    // missing.
    std::error_code error;
    const bool exists = std::filesystem::exists(TempFolder, error);
    if (Trim(TempFolder).empty() || !exists || std::filesystem::is_regular_file(TempFolder, error)) {
        TempFolder = AppPath;
    }
}

void InitLibraryFolders() {
    // AppPath has no trailing "/", so "/opt/app" gives "/opt/app/Zubi/Beats/" for the beats.
    BaseFolder = AppPath + "/Zubi/";
    BeatFolder = BaseFolder + "Beats/";
    StarFolder = BaseFolder + "Stars/";
    SongFolder = BaseFolder + "Songs/";
}

bool ProgramFolderWritable() {
    const std::filesystem::path probe = std::filesystem::path(AppPath) / ".zubi-write-probe";
    bool written = false;
    {
        // The flush makes a failed write show up in the result, and the inner block closes the
        // file before it is removed.
        std::ofstream out(probe, std::ios::binary);
        written = out.good() && (out << 'x') && out.flush();
    }
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return written;
}

void CreateLibraryFolders() {
    // BaseFolder stands first because create_directory makes one level only and the other three
    // lie inside it.
    for (const std::string* folder : {&BaseFolder, &BeatFolder, &StarFolder, &SongFolder}) {
        std::error_code error;
        if (std::filesystem::is_directory(*folder, error)) continue;
        if (!std::filesystem::create_directory(*folder, error) || error) {
            throw RunTimeError(RunTimeError::PATH_NOT_FOUND, "Path/File access error: " + *folder);
        }
    }
    // A save cut short (the program killed or the machine off) leaves its unfinished file behind.
    for (const std::string* folder : {&AppPath, &BeatFolder, &StarFolder, &SongFolder})
        platform::RemoveStaleTempFiles(*folder);
}

void ReadSaveBeatsFlag() { SaveBeatsFlag = Val(ReadSetting("", "SaveBeats", "1")) == 1; }

void ResetStartup() {
    ErrorTrap = false;
    AppPath.clear();
    TempFolder.clear();
    BaseFolder.clear();
    BeatFolder.clear();
    StarFolder.clear();
    SongFolder.clear();
    HelpFile.clear();
}
