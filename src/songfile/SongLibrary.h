#pragma once

#include <string>
#include <vector>

// The song library: one file per song in SongFolder, named after the song with ".QvSng". Song names
// compare without regard to case, whatever the file system does.

inline constexpr const char* SONG_EXTENSION = ".QvSng";

// A song file of the library: the song's name and the file's full path. Files copied from elsewhere may
// spell the extension in any letter case, so the path is the listed file's own, never rebuilt from the
// name.
struct ListedSong {
    std::string Name;
    std::string File;
};

// The song files, sorted by name without regard to case. A missing song folder throws RunTimeError.
std::vector<ListedSong> ListSongs();
// True when one of the names equals name without regard to case.
bool HoldsSongName(const std::vector<std::string>& names, const std::string& name);
// True when the song folder holds a song of that name in any letter case.
bool SongFileExists(const std::string& name);

// SongFolder + name + ".QvSng". A name that could point outside the song folder (a separator, a dot at
// its start, nothing but blanks) throws RunTimeError, so a typed name never reaches another folder.
std::string SongFilePath(const std::string& name);
// The file a song of that name is saved to: the song file already there in any letter case, so saving
// over a song replaces it instead of setting a second file beside it; else SongFilePath(name).
std::string SongFileFor(const std::string& name);
// A typed name as a file name: MakeValidFileName's replacements.
std::string ValidSongName(std::string typed);

// "New Song", else "New Song 1", "New Song 2", ...: the first name no song file has.
std::string ProposeNewSongName();
// base followed by 1, 2, ...: the first that is not among the names.
std::string CopyNameFor(const std::string& base, const std::vector<std::string>& names);

// Copy and rename a listed song's file to the file of the song named to; they never replace a song
// file, also one whose name differs only in letter case.
void CopySongFile(const ListedSong& from, const std::string& to);
void RenameSongFile(const ListedSong& from, const std::string& to);
// Throws RunTimeError when the file is still there afterwards; a file already gone counts as deleted.
void DeleteSongFile(const ListedSong& song);
