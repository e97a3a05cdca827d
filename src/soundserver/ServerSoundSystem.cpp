#include "soundserver/ServerSoundSystem.h"

#include <QCoreApplication>

#include "platform/RunTimeError.h"
#include "soundserver/PulseConnection.h"
#include "soundserver/QtDxEventFrm.h"
#include "soundserver/ServerSoundBuffer.h"

namespace services {
namespace {

constexpr int DEVICE_ERROR = 5;

// The connection of the moment, so a server that came back is found again.
bool OutputThere() {
    const std::shared_ptr<PulseConnection> connection = PulseConnection::Current();
    return connection && connection->HasSink();
}

// Buffers of a server that went away are made all the same, as the client library would: they do not
// start, and their owner learns that the device is lost.
class ServerDirectSound : public DirectSound {
protected:
    std::unique_ptr<SoundBuffer> NewBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format,
                                           int32_t bytes) override {
        return std::make_unique<ServerSoundBuffer>(std::move(events), format, bytes);
    }
};

}  // namespace

std::unique_ptr<DirectSound> ServerSoundSystem::DirectSoundCreate() {
    if (!OutputThere()) throw RunTimeError(DEVICE_ERROR, "No sound output device");
    return std::make_unique<ServerDirectSound>();
}

std::unique_ptr<DxEventFrm> ServerSoundSystem::NewDxEventFrm() { return std::make_unique<QtDxEventFrm>(); }

bool ServerSoundSystem::HasOutputDevice() { return OutputThere(); }

bool ServerSoundSystem::OutputKnown() { return PulseConnection::Answered(); }

// The server tells on its event thread; the output is opened and shown on the user-interface thread.
void ServerSoundSystem::WatchOutput(std::function<void()> changed) {
    if (!changed) {
        PulseConnection::WatchOutput({});
        return;
    }
    PulseConnection::WatchOutput([changed = std::move(changed)] {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(app, changed, Qt::QueuedConnection);
        }
    });
}

}  // namespace services
