#pragma once

#include <string>
#include <vector>

// The song library: one file per song in SongFolder, named after the song with ".QvSng". Song names
// compare without regard to case, whatever the file system does.

inline constexpr const char* SONG_EXTENSION = ".QvSng";

// Names of the song files, sorted without regard to case. A missing song folder throws RunTimeError.
std::vector<std::string> ListSongNames();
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

// Copy and rename never replace a song file, also one whose name differs only in letter case.
void CopySongFile(const std::string& from, const std::string& to);
void RenameSongFile(const std::string& from, const std::string& to);
