#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/SongModel.h"

class LibraryListing;

// Beats and stars of the libraries: a beat is "<name>.wav" with "<name>.bmp" in BeatFolder, a star is
// "<name>.QvSta" (an INI-style file of its steps) with "<name>.bmp" in StarFolder.

// How much of a beat's wave file is its sound.
inline constexpr int32_t MAX_BEAT_SECONDS = 3;

// The sound of a beat's wave file, in the file's own format: its first 3 seconds, of which no more is
// read, whatever length the file claims.
WaveBuffer LoadBeatWave(const std::string& wavePath);

// Fills the beat named by beat.Name: date text, sound (cut to 3 seconds, in the file's own format) and
// picture. A missing file gives the empty sound and the blank picture; Loaded is true either way.
void LoadBeat(BeatInfo& beat);
// The same, its files found in a listing of the beat folder.
void LoadBeat(BeatInfo& beat, const LibraryListing& beats);

// Fills the star named by star.Name from its file; an empty name gives 16 silent steps. Values out of
// range fall back to defaults. Throws RunTimeError (file not found) when a named star has no file; the
// picture is set by then.
void LoadStar(StarInfo& star);
// The same, its files found in a listing of the star folder.
void LoadStar(StarInfo& star, const LibraryListing& stars);

// Author, step count and steps of a star from the bytes of its star file, by the same rules.
void ReadStarFileBytes(StarInfo& star, std::string_view fileBytes);

// Writes the star's steps into the star file at the given path, keeping keys of other names. False when a
// part of it could not be written.
bool SaveStarFile(const StarInfo& star, const std::string& file);
