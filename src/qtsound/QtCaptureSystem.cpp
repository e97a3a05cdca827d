/*
 * Lists the sound inputs and opens them through either of two interfaces, DirectSound-style
 * capture or wave input. Callers name a device by the id from CaptureDevices, and each open looks
 * that id up again in the current list. The two report failure differently:
 * DirectSoundCaptureCreate throws, while OpenWaveIn returns a result code.
 */
#include "qtsound/QtCaptureSystem.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include "platform/RunTimeError.h"
#include "qtsound/QtCaptureBuffer.h"
#include "qtsound/QtSoundBuffer.h"
#include "qtsound/QtWaveInDevice.h"
#include "services/WaveIn.h"

namespace services {
namespace {

constexpr int DEVICE_ERROR = 5;

// The source as the server lists it now; a null device when it is gone.
QAudioDevice SourceOf(const std::string& id) {
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
        if (device.id().toStdString() == id) return device;
    }
    return {};
}

class QtDirectSoundCapture : public DirectSoundCapture {
public:
    explicit QtDirectSoundCapture(const QAudioDevice& device) : device(device) {}

    // Tries each single-bit flag from 1 upwards and keeps those whose format the device supports:
    // if only the formats of flags 1 and 4 are supported, the result is 5.
    int32_t GetCapsFormats() override {
        int32_t flags = 0;
        for (int32_t flag = 1; flag <= ALL_FORMAT_FLAGS; flag <<= 1) {
            if (device.isFormatSupported(QtSoundBuffer::ToAudioFormat(FormatOfFlag(flag)))) flags |= flag;
        }
        return flags;
    }

protected:
    std::unique_ptr<CaptureBuffer> NewBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format,
                                             int32_t bytes) override {
        // The buffer gets the device found at creation; it is not looked up again by id.
        return std::make_unique<QtCaptureBuffer>(std::move(events), format, bytes, device);
    }

private:
    QAudioDevice device;
};

}  // namespace

std::vector<CaptureDeviceInfo> QtCaptureSystem::CaptureDevices() {
    std::vector<CaptureDeviceInfo> devices;
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
        devices.push_back({device.id().toStdString(), device.description().toStdString()});
    }
    return devices;
}

std::unique_ptr<DirectSoundCapture> QtCaptureSystem::DirectSoundCaptureCreate(const std::string& id) {
    const QAudioDevice device = SourceOf(id);
    // The id may come from an earlier list, and the device may have been unplugged since.
    if (device.isNull()) throw RunTimeError(DEVICE_ERROR, "No sound input device " + id);
    return std::make_unique<QtDirectSoundCapture>(device);
}

// The opened pointer is set only on success; on either error it keeps what it held. A missing
// device is tested first, as the format question needs a real one.
uint32_t QtCaptureSystem::OpenWaveIn(const CaptureDeviceInfo& info, const PcmFormat& format,
                                     std::unique_ptr<WaveInDevice>& opened) {
    const QAudioDevice device = SourceOf(info.Id);
    if (device.isNull()) return MMSYSERR_NODRIVER;
    if (!device.isFormatSupported(QtSoundBuffer::ToAudioFormat(format))) return WAVERR_BADFORMAT;
    opened = std::make_unique<QtWaveInDevice>(format, device);
    return MMSYSERR_NOERROR;
}

}  // namespace services
