#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ServiceStandIns.h"
#include "services/WaveIn.h"

class ManualCaptureBuffer;
class ManualWaveInDevice;

// Sound input for tests: the devices hear a known signal only when the test delivers it, in pieces of a
// chosen size, on the test's thread. While alive it is the installed capture system.
class ManualCaptureSystem : public services::CaptureSystem {
public:
    ManualCaptureSystem() = default;
    ManualCaptureSystem(const ManualCaptureSystem&) = delete;
    ManualCaptureSystem& operator=(const ManualCaptureSystem&) = delete;

    std::vector<services::CaptureDeviceInfo> Devices{{"manual-mic", "Test microphone"},
                                                     {"manual-line", "Test line in"}};
    // The WAVE_FORMAT_ bits the buffered device reports.
    int32_t Formats = services::ALL_FORMAT_FLAGS;
    // The answer of the next waveform-audio opens.
    uint32_t OpenResult = services::MMSYSERR_NOERROR;
    // Left and right sample of the n-th frame heard since the system was made (n from 0).
    static std::pair<int16_t, int16_t> Signal(int64_t n);

    // Every capturing device hears the next frames of the signal, in pieces of at most pieceFrames.
    void Deliver(int64_t frames, int64_t pieceFrames = 441);
    // Every device goes away.
    void FailDevice();
    int64_t FramesHeard() const { return heard; }
    // Devices whose stream runs: capture buffers capturing and waveform-audio devices recording.
    int Capturing() const { return static_cast<int>(buffers.size() + waveIns.size()); }
    // Identifier of the device the last buffered capture object was made for.
    std::string LastOpenedId;
    // Index in Devices of the last waveform-audio device opened.
    int LastWaveInIndex = -1;

    std::vector<services::CaptureDeviceInfo> CaptureDevices() override { return Devices; }
    std::unique_ptr<services::DirectSoundCapture> DirectSoundCaptureCreate(const std::string& id) override;
    uint32_t OpenWaveIn(const services::CaptureDeviceInfo& device, const services::PcmFormat& format,
                        std::unique_ptr<services::WaveInDevice>& opened) override;

private:
    friend class ManualCaptureBuffer;
    friend class ManualWaveInDevice;

    std::set<ManualCaptureBuffer*> buffers;
    std::set<ManualWaveInDevice*> waveIns;
    int64_t heard = 0;
    CaptureSystemStandIn standIn{this};
};
