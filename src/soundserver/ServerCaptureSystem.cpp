/*
 * Offers the sound server's sources as capture devices and opens one in either of two ways: as a
 * capture object that makes buffers, or as a wave-in device. Both ways first look the id up in the
 * list of the moment. They differ in how they tell that it is missing: the first throws, the
 * second returns a driver error code.
 */
#include "soundserver/ServerCaptureSystem.h"

#include "platform/RunTimeError.h"
#include "services/WaveIn.h"
#include "soundserver/PulseConnection.h"
#include "soundserver/ServerCaptureBuffer.h"
#include "soundserver/ServerWaveInDevice.h"

namespace services {
namespace {

constexpr int DEVICE_ERROR = 5;

std::vector<CaptureDeviceInfo> ServerSources() {
    const std::shared_ptr<PulseConnection> connection = PulseConnection::Current();
    // Without a connection the list is empty, so no id is found and both ways of opening fail as
    // for a missing device.
    return connection ? connection->Sources() : std::vector<CaptureDeviceInfo>{};
}

// Whether the server lists the source now.
bool SourceThere(const std::string& id) {
    for (const CaptureDeviceInfo& source : ServerSources()) {
        if (source.Id == id) return true;
    }
    return false;
}

// The server converts to any PCM format the stream asks for.
class QtDirectSoundCapture : public DirectSoundCapture {
public:
    explicit QtDirectSoundCapture(std::string source) : source(std::move(source)) {}

    int32_t GetCapsFormats() override { return ALL_FORMAT_FLAGS; }

protected:
    std::unique_ptr<CaptureBuffer> NewBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format,
                                             int32_t bytes) override {
        return std::make_unique<ServerCaptureBuffer>(std::move(events), format, bytes, source);
    }

private:
    std::string source;
};

}  // namespace

std::vector<CaptureDeviceInfo> ServerCaptureSystem::CaptureDevices() { return ServerSources(); }

std::unique_ptr<DirectSoundCapture> ServerCaptureSystem::DirectSoundCaptureCreate(const std::string& id) {
    if (!SourceThere(id)) throw RunTimeError(DEVICE_ERROR, "No sound input device " + id);
    return std::make_unique<QtDirectSoundCapture>(id);
}

uint32_t ServerCaptureSystem::OpenWaveIn(const CaptureDeviceInfo& info, const PcmFormat& format,
                                         std::unique_ptr<WaveInDevice>& opened) {
    if (!SourceThere(info.Id)) return MMSYSERR_NODRIVER;
    auto device = std::make_unique<ServerWaveInDevice>(format, info.Id);
    if (!device->Open()) return MMSYSERR_NODRIVER;
    // The caller's pointer is set only once the source is open; after a failure it is left as it
    // was and the new device is destroyed here.
    opened = std::move(device);
    return MMSYSERR_NOERROR;
}

}  // namespace services
