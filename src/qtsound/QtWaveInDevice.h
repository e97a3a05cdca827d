#pragma once

#include <memory>
#include <string>

#include "services/WaveIn.h"

namespace services {

class QtCaptureStream;

// Waveform-audio input from a sound-server source: buffers fill on the capture thread and the callback
// runs there, as a driver's does.
class QtWaveInDevice : public WaveInDevice {
public:
    QtWaveInDevice(const PcmFormat& format, std::string source);
    ~QtWaveInDevice() override;

protected:
    void StartStream() override;
    void StopStream() override;
    void SoundWaiting() override;

private:
    std::string source;
    std::unique_ptr<QtCaptureStream> stream;
};

}  // namespace services
