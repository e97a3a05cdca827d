// Reads arbitrary bytes as a wave file, in memory, with and without the samples.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SongFuzzSetup.h"
#include "sound/WaveFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepareFuzzProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const WaveBuffer header = LoadWaveImage(bytes, "fuzz.wav", true);
    const WaveBuffer sound = LoadWaveImage(bytes, "fuzz.wav", false);
    // The header alone must promise what the whole read delivers.
    if (header.Length != sound.Length || sound.LeftData.size() != static_cast<size_t>(sound.Length) + 1)
        __builtin_trap();
    return 0;
}
