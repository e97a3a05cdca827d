// Loads arbitrary bytes as a star file of the library. The star reader looks its file up by name in the
// star folder, so each input is written there first; slower than the in-memory targets.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "SongFuzzSetup.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "sound/StarFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepareFuzzProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(StarFolder + "fuzz.QvSta", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    StarInfo star;
    star.Name = "fuzz";
    LoadStar(star);
    if (star.NumberOfSteps < 0 || star.Steps.size() != static_cast<size_t>(star.NumberOfSteps) + 1)
        __builtin_trap();
    return 0;
}
