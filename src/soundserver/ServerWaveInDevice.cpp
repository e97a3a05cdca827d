/*
 * Ties a wave-in device to a capture stream: the stream's bytes go to Feed and its failure to
 * Fail, while starting, stopping and draining are passed on to the stream.
 */
#include "soundserver/ServerWaveInDevice.h"

#include "soundserver/ServerCaptureStream.h"

namespace services {

ServerWaveInDevice::ServerWaveInDevice(const PcmFormat& format, const std::string& source)
    : WaveInDevice(format),
      stream(std::make_unique<ServerCaptureStream>(
          source, format,
          [this](const char* bytes, size_t size) { Feed(reinterpret_cast<const uint8_t*>(bytes), size); },
          [this] { Fail(); })) {}

// The stream's callbacks use this object, so the stream goes first, while the base part still
// stands.
ServerWaveInDevice::~ServerWaveInDevice() { stream.reset(); }

bool ServerWaveInDevice::Open() {
    try {
        stream->Open();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ServerWaveInDevice::StartStream() { stream->Start(); }

void ServerWaveInDevice::SoundWaiting() {
    stream->RunSoon([this] { Drain(); });
}

void ServerWaveInDevice::StopStream() { stream->Stop(); }

}  // namespace services
