#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

// Library items (beats, stars) are named in lower case, while their files keep the case they were made
// with and the file system tells cases apart. These find the file an item name stands for.

// The endings of an item's files: a beat's sound, a star's steps, and the picture either has beside it.
inline constexpr const char* BEAT_SOUND = ".wav";
inline constexpr const char* STAR_FILE = ".QvSta";
inline constexpr const char* ITEM_PICTURE = ".bmp";

// True for a name that can only mean a visible file directly inside a library folder: not blank, no
// leading full stop (which also rules out ".."), no path separators, drive prefix or control characters.
bool IsLibraryItemName(const std::string& name);

// folder + the file whose name equals name + extension without regard to case (an exact match first),
// or "" when the name is not an item name or no such file exists.
std::string ResolveLibraryPath(const std::string& folder, const std::string& name,
                               const std::string& extension);

// The files of one library folder, listed once, so that many item names are resolved without asking the
// disk for each: the answers ResolveLibraryPath gives while the folder stays as it was listed.
class LibraryListing {
public:
    explicit LibraryListing(const std::string& folder);

    std::string Resolve(const std::string& name, const std::string& extension) const;

private:
    std::string folder;
    std::unordered_set<std::string> files;
    // Lower-case file name -> of the files with that name in any case, the first in byte order.
    std::unordered_map<std::string, std::string> byLowerName;
};

// The beat whose wave file, written last when the libraries are unpacked, tells the program that they
// are complete.
inline constexpr const char* MARKER_BEAT = "Alarm";
inline constexpr const char* MARKER_EXTENSION = ".Wav";
