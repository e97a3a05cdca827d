/*
 * Creates the playback side of the sound service, provided the sound server has an output. The
 * same check guards the creation of the sound object and of each buffer and answers
 * HasOutputDevice. DxEventFrm objects are made without it.
 */
#include "qtsound/QtSoundSystem.h"

#include "platform/RunTimeError.h"
#include "qtsound/PulseConnection.h"
#include "qtsound/QtDxEventFrm.h"
#include "qtsound/QtSoundBuffer.h"

namespace services {
namespace {

constexpr int DEVICE_ERROR = 5;

// Asked anew each time, so a server that came back is found again.
bool OutputThere() {
    // Holding the shared pointer keeps the connection alive while it is asked for a sink; no
    // connection counts as no output.
    const std::shared_ptr<PulseConnection> connection = PulseConnection::Current();
    return connection && connection->HasSink();
}

class QtDirectSound : public DirectSound {
protected:
    std::unique_ptr<SoundBuffer> NewBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format,
                                           int32_t bytes) override {
        // Checked again for each buffer, because the output can vanish after DirectSoundCreate has
        // succeeded.
        if (!OutputThere()) throw RunTimeError(DEVICE_ERROR, "No sound output device");
        return std::make_unique<QtSoundBuffer>(std::move(events), format, bytes);
    }
};

}  // namespace

std::unique_ptr<DirectSound> QtSoundSystem::DirectSoundCreate() {
    if (!OutputThere()) throw RunTimeError(DEVICE_ERROR, "No sound output device");
    return std::make_unique<QtDirectSound>();
}

std::unique_ptr<DxEventFrm> QtSoundSystem::NewDxEventFrm() { return std::make_unique<QtDxEventFrm>(); }

bool QtSoundSystem::HasOutputDevice() { return OutputThere(); }

}  // namespace services
