#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "services/DxEventFrm.h"
#include "services/SoundBuffer.h"

namespace services {

// An opened sound output device: it makes buffers and the event objects their notifications signal.
class DirectSound : public EventSource {
public:
    DirectSound() = default;
    virtual ~DirectSound() = default;
    DirectSound(const DirectSound&) = delete;
    DirectSound& operator=(const DirectSound&) = delete;

    // A buffer of the given size for PCM samples of the format; throws RunTimeError when the request
    // is malformed or the device refuses the format.
    std::unique_ptr<SoundBuffer> CreateSoundBuffer(const PcmFormat& format, int32_t bytes);

protected:
    virtual std::unique_ptr<SoundBuffer> NewBuffer(std::shared_ptr<SoundEvents> events,
                                                   const PcmFormat& format, int32_t bytes) = 0;
};

// Where sound output comes from: the real device, a test device, or none at all.
class SoundSystem {
public:
    virtual ~SoundSystem() = default;
    // Opens the default output device; throws RunTimeError when there is none or it refuses the working
    // format.
    virtual std::unique_ptr<DirectSound> DirectSoundCreate() = 0;
    virtual std::unique_ptr<DxEventFrm> NewDxEventFrm() = 0;
    virtual bool HasOutputDevice() = 0;
    // Whether the system can say at once if there is an output device. A system that has to ask first (a
    // sound server) starts asking and says false meanwhile, so that a caller can go on and look again.
    virtual bool OutputKnown() { return true; }
    // From now on changed runs on the user-interface thread whenever an output device appears where there
    // was none, or the last one goes; an empty function stops it. A system whose devices never change
    // never calls it.
    virtual void WatchOutput(std::function<void()> /*changed*/) {}
};

SoundSystem& Sounds();
// nullptr puts back the system without any output device.
void SetSoundSystem(SoundSystem* system);

// The emulated version of the sound library: version 7 (with bit &H40000 set, as the setup library
// reports it) and revision 0 when an output device exists; zero, with both values 0, otherwise.
int32_t DirectXSetupGetVersion(int32_t& version, int32_t& revision);

}  // namespace services
