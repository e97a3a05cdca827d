#pragma once

#include <string>

// Library items (beats, stars) are named in lower case, while their files keep the case they were made
// with and the file system tells cases apart. These find the file an item name stands for.

// True for a name that can only mean a visible file directly inside a library folder: not blank, no
// leading full stop (which also rules out ".."), no path separators, drive prefix or control characters.
bool IsLibraryItemName(const std::string& name);

// folder + the file whose name equals name + extension without regard to case (an exact match first),
// or "" when the name is not an item name or no such file exists.
std::string ResolveLibraryPath(const std::string& folder, const std::string& name,
                               const std::string& extension);

// The beat whose wave file, written last when the libraries are unpacked, tells the program that they
// are complete.
inline constexpr const char* MARKER_BEAT = "Alarm";
inline constexpr const char* MARKER_EXTENSION = ".Wav";
