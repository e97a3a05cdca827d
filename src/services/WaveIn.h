#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "services/SoundBuffer.h"

// Waveform-audio input: numbered input devices that fill the caller's buffers in the order they were
// queued and report each filled buffer to a callback function on the device's own thread.
namespace services {

using HWAVEIN = int32_t;

inline constexpr uint32_t MMSYSERR_NOERROR = 0;
inline constexpr uint32_t MMSYSERR_BADDEVICEID = 2;
inline constexpr uint32_t MMSYSERR_ALLOCATED = 4;
inline constexpr uint32_t MMSYSERR_INVALHANDLE = 5;
inline constexpr uint32_t MMSYSERR_NODRIVER = 6;
inline constexpr uint32_t MMSYSERR_NOMEM = 7;
inline constexpr uint32_t MMSYSERR_INVALPARAM = 11;
inline constexpr uint32_t WAVERR_BADFORMAT = 32;
inline constexpr uint32_t WAVERR_STILLPLAYING = 33;
inline constexpr uint32_t WAVERR_UNPREPARED = 34;

inline constexpr uint32_t WIM_OPEN = 0x3BE;
inline constexpr uint32_t WIM_CLOSE = 0x3BF;
inline constexpr uint32_t WIM_DATA = 0x3C0;

inline constexpr uint32_t CALLBACK_FUNCTION = 0x30000;
inline constexpr uint16_t WAVE_FORMAT_PCM = 1;

inline constexpr uint32_t WHDR_DONE = 0x1;
inline constexpr uint32_t WHDR_PREPARED = 0x2;
inline constexpr uint32_t WHDR_INQUEUE = 0x10;

struct WAVEFORMATEX {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
};

struct WAVEHDR {
    char* lpData = nullptr;
    uint32_t dwBufferLength = 0;
    uint32_t dwBytesRecorded = 0;
    uintptr_t dwUser = 0;
    uint32_t dwFlags = 0;
    uint32_t dwLoops = 0;
    WAVEHDR* lpNext = nullptr;
    uintptr_t reserved = 0;
};

// Called with the device's handle, the message, the caller's instance value and, for WIM_DATA, the
// returned header as parameter 1.
using WaveInProc = void (*)(HWAVEIN hwi, uint32_t uMsg, uintptr_t dwInstance, uintptr_t dwParam1,
                            uintptr_t dwParam2);

uint32_t waveInGetNumDevs();
// Only CALLBACK_FUNCTION is supported as the kind of callback.
uint32_t waveInOpen(HWAVEIN& phwi, uint32_t uDeviceID, const WAVEFORMATEX& format, WaveInProc dwCallback,
                    uintptr_t dwInstance, uint32_t fdwOpen);
uint32_t waveInPrepareHeader(HWAVEIN hwi, WAVEHDR& header);
uint32_t waveInUnprepareHeader(HWAVEIN hwi, WAVEHDR& header);
uint32_t waveInAddBuffer(HWAVEIN hwi, WAVEHDR& header);
uint32_t waveInStart(HWAVEIN hwi);
// Stops recording; the buffer being filled comes back with what it holds.
uint32_t waveInStop(HWAVEIN hwi);
// Stops recording and gives back every queued buffer.
uint32_t waveInReset(HWAVEIN hwi);
// Refused with WAVERR_STILLPLAYING while buffers are queued.
uint32_t waveInClose(HWAVEIN hwi);

// Devices open now; a closed device has ended its capture thread.
int WaveInDevicesOpen();

// One open input device. The stream feeds it sound from its own thread; buffers are filled and given
// back there, each with one WIM_DATA call of the callback. Sound that comes while no buffer is queued
// waits, up to a few seconds, for the next buffer.
class WaveInDevice {
public:
    WaveInDevice(const PcmFormat& format);
    virtual ~WaveInDevice() = default;
    WaveInDevice(const WaveInDevice&) = delete;
    WaveInDevice& operator=(const WaveInDevice&) = delete;

    void Bind(HWAVEIN handle, WaveInProc callback, uintptr_t instance);
    const PcmFormat& Format() const { return format; }

    uint32_t AddBuffer(WAVEHDR& header);
    uint32_t Start();
    uint32_t Stop();
    uint32_t Reset();
    bool HasQueuedBuffers();
    // Ends the stream for good before the device is dropped.
    void Close();

protected:
    // Starts or stops the stream of sound; StopStream returns once no more sound will be fed.
    virtual void StartStream() = 0;
    virtual void StopStream() = 0;

    // Sound heard by the device, from the stream's thread.
    void Feed(const uint8_t* bytes, size_t size);
    // Sound already heard waits for a buffer just queued: the stream calls Drain on its thread soon, as
    // a stream may bring seconds of sound at once and none again for as long.
    virtual void SoundWaiting() = 0;
    // Fills the queued buffers with the sound that waits, from the stream's thread.
    void Drain() { Feed(nullptr, 0); }
    // The device went away: queued buffers come back with what they hold and no sound follows.
    void Fail();

private:
    // Buffers done, to be reported once the lock is let go.
    using Returned = std::vector<WAVEHDR*>;
    void FillQueued(Returned& done);
    void ReturnFirst(Returned& done);
    void Report(const Returned& done);
    void EndStream();

    PcmFormat format;
    HWAVEIN handle = 0;
    WaveInProc callback = nullptr;
    uintptr_t instance = 0;
    std::mutex lock;
    std::deque<WAVEHDR*> queued;
    std::deque<uint8_t> waiting;
    bool recording = false;
    bool streaming = false;
    bool lost = false;
};

}  // namespace services
