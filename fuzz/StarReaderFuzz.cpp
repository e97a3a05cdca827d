// Reads arbitrary bytes as a star file, in memory, by the rules of the library's star reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/SongModel.h"
#include "sound/StarFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StarInfo star;
    ReadStarFileBytes(star, std::string_view(reinterpret_cast<const char*>(data), size));
    if (star.NumberOfSteps < 1 || star.NumberOfSteps > 256 ||
        star.Steps.size() != static_cast<size_t>(star.NumberOfSteps) + 1)
        __builtin_trap();
    return 0;
}
