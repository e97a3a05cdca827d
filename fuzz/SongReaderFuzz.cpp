// Opens arbitrary bytes as a song file. Any crash, leak, out-of-bounds read or runaway allocation in the
// reader shows up here; a refused file is the normal outcome.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "SongFuzzSetup.h"
#include "core/SongModel.h"
#include "songs/OpenSaveClass.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepareFuzzProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(FuzzSongPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    NewSong();
    OpenSaveClass().Load_Song(FuzzSongPath());
    return 0;
}
