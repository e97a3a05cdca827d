#pragma once

#include "services/SoundCapture.h"

namespace services {

// Sound input from the desktop's sound server: its sources are the capture devices. Use it on the
// user-interface thread, with the application object alive.
class ServerCaptureSystem : public CaptureSystem {
public:
    std::vector<CaptureDeviceInfo> CaptureDevices() override;
    std::unique_ptr<DirectSoundCapture> DirectSoundCaptureCreate(const std::string& id) override;
    uint32_t OpenWaveIn(const CaptureDeviceInfo& device, const PcmFormat& format,
                        std::unique_ptr<WaveInDevice>& opened) override;
};

}  // namespace services
