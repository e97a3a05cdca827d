#include "soundserver/ServerWaveInDevice.h"

#include "soundserver/ServerCaptureStream.h"

namespace services {

ServerWaveInDevice::ServerWaveInDevice(const PcmFormat& format, std::string source)
    : WaveInDevice(format), source(std::move(source)) {}

ServerWaveInDevice::~ServerWaveInDevice() { StopStream(); }

void ServerWaveInDevice::StartStream() {
    stream = std::make_unique<ServerCaptureStream>(
        source, Format(),
        [this](const char* bytes, size_t size) { Feed(reinterpret_cast<const uint8_t*>(bytes), size); },
        [this] { Fail(); });
    try {
        stream->Start();
    } catch (...) {
        stream.reset();
        throw;
    }
}

void ServerWaveInDevice::SoundWaiting() {
    if (stream) stream->RunSoon([this] { Drain(); });
}

void ServerWaveInDevice::StopStream() {
    if (stream) stream->Stop();
    stream.reset();
}

}  // namespace services
