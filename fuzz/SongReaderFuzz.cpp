// Opens arbitrary bytes as a song file. Any crash, leak, out-of-bounds read or runaway allocation in the
// reader shows up here; a refused file is the normal outcome. The bytes go to the reader in memory, the
// same parsing a song file on disk gets once mapped.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SongFuzzSetup.h"
#include "songfile/OpenSaveClass.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepareFuzzProgramFolder();
    return 0;
}

// The reader builds the song apart and only then replaces the current one, so no reset between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OpenSaveClass().Load_Song_Bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
