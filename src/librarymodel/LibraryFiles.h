#pragma once

#include <string>

#include "core/SongModel.h"
#include "platform/Picture.h"

// Changes to the file pairs of the libraries. Each either completes or throws RunTimeError with the
// folder as it was: never half a pair, never a file of another item replaced.

struct ImportedBeat {
    // The name the beat was stored under, and the name it would have had if that had been free.
    std::string Name;
    std::string WantedName;
};

// Copies a wave file into the beat folder under the chosen file's name, or "New<n>" and that name when
// another beat has it in any case, and writes the picture beside it as a bitmap.
ImportedBeat ImportBeatFiles(const std::string& source, const std::string& title, const Picture& picture);

// Gives a beat's wave file and picture a new name; a name another beat has is refused.
void RenameBeatFiles(const std::string& oldName, const std::string& newName);

struct StarFilesChange {
    std::string OriginalName;
    bool WritePicture = false;
    bool WriteStarFile = false;
    bool DeleteOriginal = false;
};

// Writes the star under star.Name (its picture and its star file, as asked) completely before the
// original pair is deleted.
void StoreStarFiles(const StarInfo& star, const StarFilesChange& change);

// True when a star file of that name exists, in any letter case.
bool StarFileExists(const std::string& name);
