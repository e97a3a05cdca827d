/*
 * Holds the current sound system, at first one without an output device, and checks buffer
 * requests before a device sees them. CreateSoundBuffer refuses a bad format or size itself and
 * leaves the making to NewBuffer, passing on the device's shared event table.
 */
#include "services/DirectSound.h"

#include "platform/RunTimeError.h"

namespace services {
namespace {

constexpr int DEVICE_UNAVAILABLE = 5;

class NoSoundSystem : public SoundSystem {
public:
    std::unique_ptr<DirectSound> DirectSoundCreate() override {
        throw RunTimeError(DEVICE_UNAVAILABLE, "No sound output device");
    }
    std::unique_ptr<DxEventFrm> NewDxEventFrm() override { return std::make_unique<ImmediateEventFrm>(); }
    bool HasOutputDevice() override { return false; }
};

NoSoundSystem noSound;
SoundSystem* current = &noSound;

bool Playable(const PcmFormat& format) {
    return (format.Channels == 1 || format.Channels == 2) && (format.Bits == 8 || format.Bits == 16) &&
           format.SampleRate > 0;
}

}  // namespace

std::unique_ptr<SoundBuffer> DirectSound::CreateSoundBuffer(const PcmFormat& format, int32_t bytes) {
    if (!Playable(format)) throw RunTimeError(DEVICE_UNAVAILABLE, "Sound format not supported");
    // The format is checked first, so the block size is not zero here. Sizes must be whole frames:
    // for 16-bit stereo, 4 bytes each, 4410 is refused and 4412 accepted.
    if (bytes <= 0 || bytes % format.BlockAlign() != 0) {
        throw RunTimeError(DEVICE_UNAVAILABLE, "Invalid sound buffer size");
    }
    return NewBuffer(Events(), format, bytes);
}

SoundSystem& Sounds() { return *current; }

void SetSoundSystem(SoundSystem* system) { current = system != nullptr ? system : &noSound; }

int32_t DirectXSetupGetVersion(int32_t& version, int32_t& revision) {
    const bool present = Sounds().HasOutputDevice();
    version = present ? 0x40007 : 0;
    revision = 0;
    return present ? 1 : 0;
}

}  // namespace services
