#include "qtsound/QtSoundSystem.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include "platform/RunTimeError.h"
#include "qtsound/QtDxEventFrm.h"
#include "qtsound/QtSoundBuffer.h"

namespace services {
namespace {

constexpr int DEVICE_ERROR = 5;

// The default output as it is now, so a device that comes back is found again.
QAudioDevice PlayingDevice(const PcmFormat& format) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) throw RunTimeError(DEVICE_ERROR, "No sound output device");
    if (!device.isFormatSupported(QtSoundBuffer::ToAudioFormat(format))) {
        throw RunTimeError(DEVICE_ERROR, "The sound device refuses the format");
    }
    return device;
}

class QtDirectSound : public DirectSound {
protected:
    std::unique_ptr<SoundBuffer> NewBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format,
                                           int32_t bytes) override {
        return std::make_unique<QtSoundBuffer>(std::move(events), format, bytes, PlayingDevice(format));
    }
};

}  // namespace

std::unique_ptr<DirectSound> QtSoundSystem::DirectSoundCreate() {
    PlayingDevice(PcmFormat{});
    return std::make_unique<QtDirectSound>();
}

std::unique_ptr<DxEventFrm> QtSoundSystem::NewDxEventFrm() { return std::make_unique<QtDxEventFrm>(); }

bool QtSoundSystem::HasOutputDevice() { return !QMediaDevices::audioOutputs().isEmpty(); }

}  // namespace services
