// Unpacks the libraries the program ships with (beats, stars and the sample song) into the "Zubi"
// folder beside this executable. Files already there are left alone.
#include <iostream>

#include "FactoryPictures.h"
#include "FactorySong.h"
#include "FactoryStars.h"
#include "FactoryUnpacker.h"
#include "platform/System.h"

int main() {
    FactoryLibrary library;
    library.Beats = MakeFactoryBeats();
    for (FactoryBeat& beat : library.Beats) beat.Picture = DrawBeatPicture(beat);
    library.Stars = MakeFactoryStars();
    for (StarInfo& star : library.Stars) star.Picture = DrawStarPicture(star);
    library.Song = MakeFactorySong(library.Beats, library.Stars);
    return UnpackFactoryLibrary(library, platform::ProgramFolder(), std::cerr) ? 0 : 1;
}
