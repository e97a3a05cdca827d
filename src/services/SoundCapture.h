#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "services/DxEventFrm.h"
#include "services/SoundBuffer.h"

namespace services {

class WaveInDevice;
struct WAVEFORMATEX;

// One sound input of the machine: the identifier it is opened by, the name shown to people and whether
// the desktop records from it by default.
struct CaptureDeviceInfo {
    std::string Id;
    std::string Name;
    bool Default = false;
};

// Capture format bits of the standard wave formats (rate, channels, bits), as the device reports them.
inline constexpr int32_t WAVE_FORMAT_1M08 = 0x1, WAVE_FORMAT_1S08 = 0x2, WAVE_FORMAT_1M16 = 0x4,
                         WAVE_FORMAT_1S16 = 0x8, WAVE_FORMAT_2M08 = 0x10, WAVE_FORMAT_2S08 = 0x20,
                         WAVE_FORMAT_2M16 = 0x40, WAVE_FORMAT_2S16 = 0x80, WAVE_FORMAT_4M08 = 0x100,
                         WAVE_FORMAT_4S08 = 0x200, WAVE_FORMAT_4M16 = 0x400, WAVE_FORMAT_4S16 = 0x800;
// The format each bit stands for.
PcmFormat FormatOfFlag(int32_t flag);
inline constexpr int32_t ALL_FORMAT_FLAGS = 0xFFF;

inline constexpr int32_t DSCBSTART_LOOPING = 1;

// A capture buffer: the device writes what it hears at the capture position, round and round while it
// loops, and a notification fires when the position reaches its offset (offset 0 when the end of the
// buffer has been written). Everything runs on the thread that owns the buffer: a device that hears sound
// on another thread hands it over to Write there.
class CaptureBuffer {
public:
    CaptureBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format, int32_t bytes);
    virtual ~CaptureBuffer() = default;
    CaptureBuffer(const CaptureBuffer&) = delete;
    CaptureBuffer& operator=(const CaptureBuffer&) = delete;

    const PcmFormat& Format() const { return format; }
    int32_t Size() const { return static_cast<int32_t>(data.size()); }
    void SetNotificationPositions(std::vector<PositionNotify> positions);
    // DSCBSTART_LOOPING keeps capturing round the buffer; otherwise capture stops at its end.
    void Start(int32_t flags);
    void Stop();
    bool Capturing() const { return capturing; }
    // The device went away: the buffer captures no more.
    bool Lost() const { return lost; }
    int32_t GetCurrentPosition() const { return static_cast<int32_t>(position); }
    // Copies bytes from the offset on, continuing at the start when the end is passed.
    void ReadBuffer(int32_t offset, int32_t bytes, void* destination) const;

protected:
    virtual void StartStream() = 0;
    virtual void StopStream() = 0;

    // Sound heard by the device. A notification handler that runs a nested event loop may bring the next
    // piece in before this one is written; it then waits its turn, so the buffer always holds the sound
    // in the order it was heard.
    void Write(const uint8_t* bytes, size_t size);
    // The device failed for good: the buffer stops and signals each of its events once so that its owner
    // hears of it.
    void MarkLost();

private:
    void WritePiece(const uint8_t* bytes, size_t size);
    void StopAtEnd();

    std::shared_ptr<SoundEvents> events;
    PcmFormat format;
    std::vector<uint8_t> data;
    std::vector<PositionNotify> notifications;
    int64_t position = 0;
    bool capturing = false;
    bool looping = false;
    bool lost = false;
    bool writing = false;
    std::deque<std::vector<uint8_t>> waiting;
};

// An opened capture device: it reports the formats it records, makes capture buffers and the event
// objects their notifications signal.
class DirectSoundCapture : public EventSource {
public:
    DirectSoundCapture() = default;
    virtual ~DirectSoundCapture() = default;
    DirectSoundCapture(const DirectSoundCapture&) = delete;
    DirectSoundCapture& operator=(const DirectSoundCapture&) = delete;

    // The WAVE_FORMAT_ bits of the formats the device records.
    virtual int32_t GetCapsFormats() = 0;
    // Throws RunTimeError for a malformed request or a format the device does not record.
    std::unique_ptr<CaptureBuffer> CreateCaptureBuffer(const PcmFormat& format, int32_t bytes);

protected:
    virtual std::unique_ptr<CaptureBuffer> NewBuffer(std::shared_ptr<SoundEvents> events,
                                                     const PcmFormat& format, int32_t bytes) = 0;
};

// Where sound input comes from: the sound server's sources, a test device, or none at all.
class CaptureSystem {
public:
    virtual ~CaptureSystem() = default;
    // The inputs as the system lists them now, the default one marked.
    virtual std::vector<CaptureDeviceInfo> CaptureDevices() = 0;
    // Throws RunTimeError when no device has the identifier.
    virtual std::unique_ptr<DirectSoundCapture> DirectSoundCaptureCreate(const std::string& id) = 0;
    // The window that receives a capture notification. Capture buffers signal on their owner's thread, so
    // the window raises its event at once.
    virtual std::unique_ptr<DxEventFrm> NewDxEventFrm();
    // Opens the input for waveform-audio recording; a waveform-audio error code when it cannot.
    virtual uint32_t OpenWaveIn(const CaptureDeviceInfo& device, const PcmFormat& format,
                                std::unique_ptr<WaveInDevice>& opened) = 0;
};

CaptureSystem& Captures();
// nullptr puts back the system without any input device.
void SetCaptureSystem(CaptureSystem* system);

// The inputs in the order their numbers count them (1-based for the buffered device, 0-based for
// waveform-audio input): the desktop's default input of the moment first, the others in the system's order.
std::vector<CaptureDeviceInfo> NumberedCaptureDevices();

}  // namespace services
