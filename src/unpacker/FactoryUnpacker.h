#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/SongModel.h"
#include "unpacker/FactoryBeats.h"

// Everything the program ships with in its libraries, pictures included.
struct FactoryLibrary {
    std::vector<FactoryBeat> Beats;
    std::vector<StarInfo> Stars;
    SongInfo Song;
};

// Writes the libraries under "<program folder>/Zubi/". Only files that are missing are written (a file
// of the same name in any letter case counts as present), each one whole. The marker beat goes last and
// only when everything else is in place, so an unpacking that failed is tried again on the next start.
// False, with the reasons written to errors, when anything could not be written.
bool UnpackFactoryLibrary(const FactoryLibrary& library, const std::string& programFolder,
                          std::ostream& errors);
