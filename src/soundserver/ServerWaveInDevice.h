#pragma once

#include <memory>
#include <string>

#include "services/WaveIn.h"

namespace services {

class ServerCaptureStream;

// Waveform-audio input from a sound-server source: buffers fill on the capture thread and the callback
// runs there, as a driver's does.
class ServerWaveInDevice : public WaveInDevice {
public:
    ServerWaveInDevice(const PcmFormat& format, std::string source);
    ~ServerWaveInDevice() override;

protected:
    void StartStream() override;
    void StopStream() override;
    void SoundWaiting() override;

private:
    std::string source;
    std::unique_ptr<ServerCaptureStream> stream;
};

}  // namespace services
