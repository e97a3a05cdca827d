/*
 * Feeds a capture stream's sound into the wave input device and reports a lost source as a
 * failure. The stream exists from StartStream until StopStream, and SoundWaiting does nothing
 * without one.
 */
#include "qtsound/QtWaveInDevice.h"

#include "qtsound/QtCaptureStream.h"

namespace services {

QtWaveInDevice::QtWaveInDevice(const PcmFormat& format, std::string source)
    : WaveInDevice(format), source(std::move(source)) {}

QtWaveInDevice::~QtWaveInDevice() { StopStream(); }

void QtWaveInDevice::StartStream() {
    stream = std::make_unique<QtCaptureStream>(
        source, Format(),
        [this](const char* bytes, size_t size) { Feed(reinterpret_cast<const uint8_t*>(bytes), size); },
        [this] { Fail(); });
    try {
        stream->Start();
    } catch (...) {
        // Dropped before the error goes on, so later calls do not find a stream that never
        // started.
        stream.reset();
        throw;
    }
}

void QtWaveInDevice::SoundWaiting() {
    if (stream) stream->RunSoon([this] { Drain(); });
}

void QtWaveInDevice::StopStream() {
    if (stream) stream->Stop();
    stream.reset();
}

}  // namespace services
