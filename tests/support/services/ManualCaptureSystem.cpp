/*
 * Feeds a computed signal to fake sound input devices on the calling thread. Each buffer or
 * waveform device enters itself in the system's set when its stream starts and leaves it when the
 * stream stops or the object is destroyed, so Deliver and FailDevice reach just the running ones.
 * Deliver turns each piece of the signal into bytes of the device's own format before handing it
 * over. The devices hold a reference to the system, so it has to outlive them.
 */
#include "ManualCaptureSystem.h"

#include <algorithm>

#include "platform/RunTimeError.h"

namespace {

// The frames as the device's format lays them out.
std::vector<uint8_t> Bytes(const services::PcmFormat& format, int64_t first, int64_t frames) {
    std::vector<uint8_t> bytes;
    auto put = [&](int16_t sample) {
        if (format.Bits == 8) {
            // Eight-bit samples are unsigned with silence at 128: -10000 shifted right by 8 is
            // -40, stored as 88.
            bytes.push_back(static_cast<uint8_t>((sample >> 8) + 128));
            return;
        }
        // Low byte first: -10000 is 0xD8F0, so 0xF0 goes in before 0xD8.
        bytes.push_back(static_cast<uint8_t>(sample & 0xFF));
        bytes.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
    };
    for (int64_t n = first; n < first + frames; ++n) {
        const auto [left, right] = ManualCaptureSystem::Signal(n);
        put(left);
        // Other channel counts get the left sample alone.
        if (format.Channels == 2) put(right);
    }
    return bytes;
}

}  // namespace

class ManualCaptureBuffer : public services::CaptureBuffer {
public:
    ManualCaptureBuffer(ManualCaptureSystem& system, std::shared_ptr<services::SoundEvents> events,
                        const services::PcmFormat& format, int32_t bytes)
        : CaptureBuffer(std::move(events), format, bytes), system(system) {}
    // The base destructor can no longer reach this class's StopStream, so the pointer is taken out
    // here; erasing one that already left does nothing.
    ~ManualCaptureBuffer() override { system.buffers.erase(this); }
    void Hear(const std::vector<uint8_t>& bytes) { Write(bytes.data(), bytes.size()); }
    void Fail() { MarkLost(); }

protected:
    void StartStream() override { system.buffers.insert(this); }
    void StopStream() override { system.buffers.erase(this); }

private:
    ManualCaptureSystem& system;
};

class ManualWaveInDevice : public services::WaveInDevice {
public:
    ManualWaveInDevice(ManualCaptureSystem& system, const services::PcmFormat& format)
        : WaveInDevice(format), system(system) {}
    ~ManualWaveInDevice() override { system.waveIns.erase(this); }
    void Hear(const std::vector<uint8_t>& bytes) { Feed(bytes.data(), bytes.size()); }
    void Lose() { Fail(); }

protected:
    void StartStream() override { system.waveIns.insert(this); }
    void StopStream() override { system.waveIns.erase(this); }
    // The test's thread stands for the device's.
    void SoundWaiting() override { Drain(); }

private:
    ManualCaptureSystem& system;
};

namespace {

class ManualDirectSoundCapture : public services::DirectSoundCapture {
public:
    explicit ManualDirectSoundCapture(ManualCaptureSystem& system) : system(system) {}
    int32_t GetCapsFormats() override { return system.Formats; }

protected:
    std::unique_ptr<services::CaptureBuffer> NewBuffer(std::shared_ptr<services::SoundEvents> events,
                                                       const services::PcmFormat& format,
                                                       int32_t bytes) override {
        return std::make_unique<ManualCaptureBuffer>(system, std::move(events), format, bytes);
    }

private:
    ManualCaptureSystem& system;
};

}  // namespace

// A ramp that repeats every 20011 frames, with the right channel at minus half the left: frame 0
// gives (-10000, 5000), frame 20010 gives (10010, -5005) and frame 20011 starts again at -10000.
std::pair<int16_t, int16_t> ManualCaptureSystem::Signal(int64_t n) {
    const auto left = static_cast<int16_t>(n % 20011 - 10000);
    return {left, static_cast<int16_t>(-left / 2)};
}

// All devices get the same frames of a piece, because heard moves on only after the last of them
// was served. In pieces of 441, 1000 frames go out as 441, 441 and 118. pieceFrames must be above
// zero, or the loop would not end.
void ManualCaptureSystem::Deliver(int64_t frames, int64_t pieceFrames) {
    while (frames > 0) {
        const int64_t piece = std::min(frames, pieceFrames);
        // A handler may stop or drop a device while the piece is handed round.
        for (ManualCaptureBuffer* buffer :
             std::vector<ManualCaptureBuffer*>(buffers.begin(), buffers.end())) {
            // The copied pointer may belong to a device already destroyed, so it is looked up in
            // the live set before it is followed.
            if (buffers.count(buffer) != 0) buffer->Hear(Bytes(buffer->Format(), heard, piece));
        }
        for (ManualWaveInDevice* device : std::vector<ManualWaveInDevice*>(waveIns.begin(), waveIns.end())) {
            if (waveIns.count(device) != 0) device->Hear(Bytes(device->Format(), heard, piece));
        }
        heard += piece;
        frames -= piece;
    }
}

// Loops over copies and checks the live sets as Deliver does, since a device told of the failure
// may leave its set, or make another leave.
void ManualCaptureSystem::FailDevice() {
    for (ManualCaptureBuffer* buffer : std::vector<ManualCaptureBuffer*>(buffers.begin(), buffers.end())) {
        if (buffers.count(buffer) != 0) buffer->Fail();
    }
    for (ManualWaveInDevice* device : std::vector<ManualWaveInDevice*>(waveIns.begin(), waveIns.end())) {
        if (waveIns.count(device) != 0) device->Lose();
    }
}

std::unique_ptr<services::DirectSoundCapture> ManualCaptureSystem::DirectSoundCaptureCreate(
    const std::string& id) {
    if (std::none_of(Devices.begin(), Devices.end(), [&](const auto& device) { return device.Id == id; })) {
        throw RunTimeError(5, "No sound input device " + id);
    }
    // Set only once the id is known to be in Devices, so a failed open leaves the previous value.
    LastOpenedId = id;
    return std::make_unique<ManualDirectSoundCapture>(*this);
}

uint32_t ManualCaptureSystem::OpenWaveIn(const services::CaptureDeviceInfo& device,
                                         const services::PcmFormat& format,
                                         std::unique_ptr<services::WaveInDevice>& opened) {
    // A refusal is told by the result code alone; opened and LastWaveInIndex stay as they were.
    if (OpenResult != services::MMSYSERR_NOERROR) return OpenResult;
    for (size_t i = 0; i < Devices.size(); ++i) {
        if (Devices[i].Id == device.Id) LastWaveInIndex = static_cast<int>(i);
    }
    opened = std::make_unique<ManualWaveInDevice>(*this, format);
    return services::MMSYSERR_NOERROR;
}
