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
    ServerWaveInDevice(const PcmFormat& format, const std::string& source);
    ~ServerWaveInDevice() override;

    // Opens the source; false when the server cannot give it.
    bool Open();

protected:
    void StartStream() override;
    void StopStream() override;
    void SoundWaiting() override;

private:
    std::unique_ptr<ServerCaptureStream> stream;
};

}  // namespace services
