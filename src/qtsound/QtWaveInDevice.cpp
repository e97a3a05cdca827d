#include "qtsound/QtWaveInDevice.h"

#include "qtsound/QtCaptureStream.h"

namespace services {

QtWaveInDevice::QtWaveInDevice(const PcmFormat& format, const QAudioDevice& device)
    : WaveInDevice(format), device(device) {}

QtWaveInDevice::~QtWaveInDevice() { StopStream(); }

void QtWaveInDevice::StartStream() {
    stream = std::make_unique<QtCaptureStream>(
        device, Format(),
        [this](const char* bytes, qsizetype size) {
            Feed(reinterpret_cast<const uint8_t*>(bytes), static_cast<size_t>(size));
        },
        [this] { Fail(); });
    try {
        stream->Start();
    } catch (...) {
        stream.reset();
        throw;
    }
}

void QtWaveInDevice::StopStream() {
    if (stream) stream->Stop();
    stream.reset();
}

}  // namespace services
