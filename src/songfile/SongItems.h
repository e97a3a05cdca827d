#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/SongModel.h"

// The library beats and stars a song file names, each read from its library once however many tracks
// name it (the tracks naming one beat share its sound and picture), and what the song's tracks cost in
// memory, refused with "Out of memory" before the song would outgrow what the machine can give it.
class SongItems {
public:
    // Throws RunTimeError (out of memory) when this many tracks of this many cells would not fit, before
    // anything is made for them.
    SongItems(int32_t tracks, int32_t cells);

    // The beat or star named by the record's Name, from the library as LoadBeat and LoadStar give it.
    void LoadBeat(BeatInfo& beat);
    void LoadStar(StarInfo& star);

private:
    void Charge(int64_t bytes);

    std::map<std::string, BeatInfo> beats;
    std::map<std::string, StarInfo> stars;
    int64_t charged = 0;
};
