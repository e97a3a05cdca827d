// Unpacks the libraries the program ships with (beats, stars and the sample song) into the "Zubi"
// folder beside this executable. Files already there are left alone.
#include <iostream>

#include "platform/System.h"
#include "unpacker/FactoryPictures.h"

int main() {
    const FactoryLibrary library = MakeFactoryLibrary();
    return UnpackFactoryLibrary(library, platform::ProgramFolder(), std::cerr) ? 0 : 1;
}
