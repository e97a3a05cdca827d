/*
 * Lists the song files of SongFolder and checks, builds and proposes the names they go by.
 * SONG_EXTENSION ties a name to its file: ListSongs cuts it off, SongFilePath puts it back once
 * the name has passed IsSafeFileName. Names are compared without regard to case, and failures
 * leave as RunTimeError.
 */
#include "songfile/SongLibrary.h"

#include <algorithm>
#include <filesystem>

#include "core/Helpers.h"
#include "core/LibraryPath.h"
#include "core/Startup.h"
#include "platform/FileMoves.h"
#include "platform/FolderListing.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"

namespace {

constexpr const char* NEW_SONG_NAME = "New Song";

// Trim comes first so that front() is not reached with an empty string. "a/b" and ".tune" are
// refused, "a.b" passes.
bool IsSafeFileName(const std::string& name) {
    if (Trim(name).empty() || name.front() == '.') return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::vector<ListedSong> ListSongs() {
    std::error_code error;
    // The error_code form does not throw, so a folder that cannot be examined ends in the same
    // "Path not found" as a missing one.
    if (!std::filesystem::is_directory(SongFolder, error))
        throw RunTimeError(RunTimeError::PATH_NOT_FOUND, "Path not found");
    // The extension is cut by length, not by text, because its letter case may differ:
    // "Tune.qvsng" has 10 characters, less 6 leaves "Tune".
    const size_t extension = std::string(SONG_EXTENSION).size();
    std::vector<ListedSong> songs;
    for (const std::string& file : platform::ListFolder(SongFolder, std::string("*") + SONG_EXTENSION))
        songs.push_back({file.substr(0, file.size() - extension), SongFolder + file});
    return songs;
}

bool HoldsSongName(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&name](const std::string& listed) { return EqualsNoCase(listed, name); });
}

bool SongFileExists(const std::string& name) {
    // An unsafe name counts as not existing, without a look into the folder.
    return IsSafeFileName(name) && platform::NameTakenNoCase(SongFolder, name + SONG_EXTENSION);
}

std::string SongFilePath(const std::string& name) {
    if (!IsSafeFileName(name)) throw RunTimeError(RunTimeError::FILE_ERROR, "Bad file name or number");
    return SongFolder + name + SONG_EXTENSION;
}

std::string SongFileFor(const std::string& name) {
    const std::string existing = ResolveLibraryPath(SongFolder, name, SONG_EXTENSION);
    return existing.empty() ? SongFilePath(name) : existing;
}

std::string ValidSongName(std::string typed) {
    MakeValidFileName(typed);
    return typed;
}

std::string ProposeNewSongName() {
    std::string name = NEW_SONG_NAME;
    // The bare name is tried before any number: with "New Song" and "new song 1" taken, the result
    // is "New Song 2".
    for (long n = 1; SongFileExists(name); ++n) name = std::string(NEW_SONG_NAME) + " " + std::to_string(n);
    return name;
}

std::string CopyNameFor(const std::string& base, const std::vector<std::string>& names) {
    std::string candidate;
    long n = 1;
    do {
        // The number follows without a blank: for "Tune" with "tune1" among the names, the result
        // is "Tune2". The folder itself is not consulted.
        candidate = base + std::to_string(n++);
    } while (HoldsSongName(names, candidate));
    return candidate;
}

void CopySongFile(const ListedSong& from, const std::string& to) {
    // SongFilePath throws on a bad name before the copy starts.
    platform::CopyFileNoReplace(from.File, SongFilePath(to));
}

void RenameSongFile(const ListedSong& from, const std::string& to) {
    // Unlike a beat, a song keeps its name's letter case: its own name in other case counts as taken.
    if (SongFileExists(to)) throw RunTimeError(RunTimeError::FILE_ALREADY_EXISTS, "File already exists");
    platform::RenameFileNoReplace(from.File, SongFilePath(to));
}

void DeleteSongFile(const ListedSong& song) {
    if (!DeleteFileIfPresent(song.File))
        throw RunTimeError(RunTimeError::FILE_ERROR, "Path/File access error");
}
