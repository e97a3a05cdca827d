#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "services/SoundBuffer.h"

// The one-call sound player: a whole RIFF/WAVE image in memory, played in the background once or in a
// loop. A new sound replaces the one playing.
namespace services {

// Flags with their classic values.
enum PlaySoundFlags { SND_SYNC = 0, SND_ASYNC = 1, SND_MEMORY = 4, SND_LOOP = 8 };

struct WaveImageInfo {
    PcmFormat Format;
    size_t DataOffset = 0;
    size_t DataSize = 0;
};

// The format and samples of a PCM wave image; nothing when it is not one or holds no samples.
std::optional<WaveImageInfo> ParseWaveImage(const uint8_t* image, size_t size);

// Plays the image (copied, so the caller may reuse its memory at once) with SND_ASYNC | SND_MEMORY and
// optionally SND_LOOP; a null image stops the sound and closes the device. False when the image cannot
// be played or the flags ask for something else.
bool PlaySound(const uint8_t* image, size_t size, int flags);

}  // namespace services
