/*
 * Plays one wave image at a time, keeping its device and buffer in file-level state. PlaySound
 * closes the former sound, parses the new image and starts a buffer filled with its samples.
 * Whatever fails on the way is reported as false, with nothing left playing.
 */
#include "services/SimpleSound.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "platform/LittleEndian.h"
#include "services/DirectSound.h"

namespace services {
namespace {

std::unique_ptr<DirectSound> device;
std::unique_ptr<SoundBuffer> playing;

// Reads the tag at offset 0, channels at 2, sample rate at 4 and bits at 14. The size test comes
// first to keep these reads inside the chunk.
bool IsPcm(const uint8_t* chunk, uint32_t size) {
    return size >= 16 && platform::LoadUint16(chunk) == 1 &&
           (platform::LoadUint16(chunk + 2) == 1 || platform::LoadUint16(chunk + 2) == 2) &&
           (platform::LoadUint16(chunk + 14) == 8 || platform::LoadUint16(chunk + 14) == 16) &&
           platform::LoadUint32(chunk + 4) > 0;
}

void Close() {
    playing.reset();
    device.reset();
}

bool Start(const WaveImageInfo& info, const uint8_t* image, bool loop) {
    try {
        if (!device) device = Sounds().DirectSoundCreate();
        // A partial last frame is cut off, since CreateSoundBuffer refuses it: 1003 bytes of
        // 16-bit stereo become 1000.
        const int32_t bytes = static_cast<int32_t>(info.DataSize - info.DataSize % info.Format.BlockAlign());
        playing = device->CreateSoundBuffer(info.Format, bytes);
        playing->WriteBuffer(image + info.DataOffset, static_cast<size_t>(bytes));
        playing->Play(loop);
        return true;
    } catch (const std::exception&) {
        Close();
        return false;
    }
}

}  // namespace

std::optional<WaveImageInfo> ParseWaveImage(const uint8_t* image, size_t size) {
    if (image == nullptr || size < 12 || std::memcmp(image, "RIFF", 4) != 0 ||
        std::memcmp(image + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    std::optional<WaveImageInfo> info;
    bool formatFound = false;
    // Chunks start after the 12-byte RIFF header, and each needs 8 bytes for its own name and
    // size.
    for (size_t at = 12; at + 8 <= size;) {
        const uint32_t chunkSize = platform::LoadUint32(image + at + 4);
        const uint8_t* chunk = image + at + 8;
        const size_t available = size - at - 8;
        if (std::memcmp(image + at, "fmt ", 4) == 0) {
            if (chunkSize > available || !IsPcm(chunk, chunkSize)) return std::nullopt;
            info.emplace();
            info->Format = {platform::LoadUint16(chunk + 2),
                            static_cast<int32_t>(platform::LoadUint32(chunk + 4)),
                            platform::LoadUint16(chunk + 14)};
            formatFound = true;
        } else if (std::memcmp(image + at, "data", 4) == 0 && formatFound) {
            // A data chunk ahead of the format is stepped over like an unknown one.
            info->DataOffset = at + 8;
            // A size beyond the end of the image is cut to the bytes present, so a truncated file
            // still plays.
            info->DataSize = std::min<size_t>(chunkSize, available);
            if (info->DataSize < static_cast<size_t>(info->Format.BlockAlign()) ||
                info->DataSize > static_cast<size_t>(INT32_MAX)) {
                return std::nullopt;
            }
            return info;
        }
        if (chunkSize > available) break;
        // Chunks are padded to even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + chunkSize + (chunkSize & 1);
    }
    return std::nullopt;
}

bool PlaySound(const uint8_t* image, size_t size, int flags) {
    Close();
    // The sound has already been stopped above, so a null image succeeds whatever the flags.
    if (image == nullptr) return true;
    if ((flags & (SND_ASYNC | SND_MEMORY)) != (SND_ASYNC | SND_MEMORY)) return false;
    const std::optional<WaveImageInfo> info = ParseWaveImage(image, size);
    return info.has_value() && Start(*info, image, (flags & SND_LOOP) != 0);
}

}  // namespace services
