/*
 * Implements waveform-audio recording as handle-based functions over a table of open devices, with
 * results given as error codes. A caller opens a device, prepares headers, queues them and starts;
 * the stream then calls Feed, which stores sound in waiting and copies it into the queued headers
 * in order. The lock guards the queue, the waiting sound and the recording and lost flags.
 * Finished headers are gathered under it but reported after its release, since the callback may
 * call back into the device.
 */
#include "services/WaveIn.h"

#include <algorithm>
#include <map>
#include <memory>

#include "services/SoundCapture.h"

namespace services {
namespace {

// What a device keeps of the sound heard while the caller has no buffer queued.
constexpr int WAITING_SECONDS = 5;

std::map<HWAVEIN, std::unique_ptr<WaveInDevice>> openDevices;
// Each open takes the next number, starting from 1, so the handle of a closed device does not
// reach a later one.
HWAVEIN lastHandle = 0;

WaveInDevice* Find(HWAVEIN hwi) {
    const auto found = openDevices.find(hwi);
    return found == openDevices.end() ? nullptr : found->second.get();
}

// The derived fields must agree with the basic ones: 44100 Hz, 2 channels and 16 bits need a block
// of 4 and 176400 bytes per second.
bool Valid(const WAVEFORMATEX& format) {
    return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) && format.nSamplesPerSec > 0 &&
           format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
           format.nAvgBytesPerSec == format.nBlockAlign * format.nSamplesPerSec;
}

}  // namespace

uint32_t waveInGetNumDevs() { return static_cast<uint32_t>(NumberedCaptureDevices().size()); }

uint32_t waveInOpen(HWAVEIN& phwi, uint32_t uDeviceID, const WAVEFORMATEX& format, WaveInProc dwCallback,
                    uintptr_t dwInstance, uint32_t fdwOpen) {
    if (fdwOpen != CALLBACK_FUNCTION || dwCallback == nullptr) return MMSYSERR_INVALPARAM;
    const std::vector<CaptureDeviceInfo> devices = NumberedCaptureDevices();
    if (uDeviceID >= devices.size()) return MMSYSERR_BADDEVICEID;
    if (!Valid(format)) return WAVERR_BADFORMAT;
    const PcmFormat pcm{format.nChannels, static_cast<int32_t>(format.nSamplesPerSec), format.wBitsPerSample};
    std::unique_ptr<WaveInDevice> device;
    const uint32_t result = Captures().OpenWaveIn(devices[uDeviceID], pcm, device);
    if (result != MMSYSERR_NOERROR) return result;
    phwi = ++lastHandle;
    device->Bind(phwi, dwCallback, dwInstance);
    // Entered in the table before WIM_OPEN, so the callback can already use the handle.
    openDevices[phwi] = std::move(device);
    dwCallback(phwi, WIM_OPEN, dwInstance, 0, 0);
    return MMSYSERR_NOERROR;
}

uint32_t waveInPrepareHeader(HWAVEIN hwi, WAVEHDR& header) {
    if (Find(hwi) == nullptr) return MMSYSERR_INVALHANDLE;
    if (header.lpData == nullptr || header.dwBufferLength == 0) return MMSYSERR_INVALPARAM;
    header.dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

uint32_t waveInUnprepareHeader(HWAVEIN hwi, WAVEHDR& header) {
    if (Find(hwi) == nullptr) return MMSYSERR_INVALHANDLE;
    // The device still holds a pointer to a queued header and will write through it.
    if ((header.dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
    header.dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

uint32_t waveInAddBuffer(HWAVEIN hwi, WAVEHDR& header) {
    WaveInDevice* device = Find(hwi);
    return device == nullptr ? MMSYSERR_INVALHANDLE : device->AddBuffer(header);
}

uint32_t waveInStart(HWAVEIN hwi) {
    WaveInDevice* device = Find(hwi);
    return device == nullptr ? MMSYSERR_INVALHANDLE : device->Start();
}

uint32_t waveInStop(HWAVEIN hwi) {
    WaveInDevice* device = Find(hwi);
    return device == nullptr ? MMSYSERR_INVALHANDLE : device->Stop();
}

uint32_t waveInReset(HWAVEIN hwi) {
    WaveInDevice* device = Find(hwi);
    return device == nullptr ? MMSYSERR_INVALHANDLE : device->Reset();
}

uint32_t waveInClose(HWAVEIN hwi) {
    const auto found = openDevices.find(hwi);
    if (found == openDevices.end()) return MMSYSERR_INVALHANDLE;
    if (found->second->HasQueuedBuffers()) return WAVERR_STILLPLAYING;
    // Taken out of the table first, because erasing the entry would otherwise destroy the device
    // before Close has ended its stream.
    std::unique_ptr<WaveInDevice> device = std::move(found->second);
    openDevices.erase(found);
    device->Close();
    return MMSYSERR_NOERROR;
}

int WaveInDevicesOpen() { return static_cast<int>(openDevices.size()); }

WaveInDevice::WaveInDevice(const PcmFormat& format) : format(format) {}

void WaveInDevice::Bind(HWAVEIN boundHandle, WaveInProc boundCallback, uintptr_t boundInstance) {
    handle = boundHandle;
    callback = boundCallback;
    instance = boundInstance;
}

uint32_t WaveInDevice::AddBuffer(WAVEHDR& header) {
    if ((header.dwFlags & WHDR_PREPARED) == 0) return WAVERR_UNPREPARED;
    bool heard = false;
    {
        std::lock_guard<std::mutex> guard(lock);
        if ((header.dwFlags & WHDR_INQUEUE) != 0) return MMSYSERR_INVALPARAM;
        if (lost) return MMSYSERR_NODRIVER;
        header.dwFlags = (header.dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
        header.dwBytesRecorded = 0;
        queued.push_back(&header);
        heard = recording && !waiting.empty();
    }
    // Only asks the stream to drain on its own thread, and does so after the lock is released, as
    // Drain takes the same lock.
    if (heard) SoundWaiting();
    return MMSYSERR_NOERROR;
}

uint32_t WaveInDevice::Start() {
    {
        std::lock_guard<std::mutex> guard(lock);
        if (lost) return MMSYSERR_NODRIVER;
        // Set before the stream starts, as Feed discards sound while recording is false.
        recording = true;
    }
    if (streaming) return MMSYSERR_NOERROR;
    try {
        StartStream();
    } catch (const std::exception&) {
        std::lock_guard<std::mutex> guard(lock);
        recording = false;
        return MMSYSERR_NODRIVER;
    }
    streaming = true;
    return MMSYSERR_NOERROR;
}

uint32_t WaveInDevice::Stop() {
    // Done without the lock: the stream's thread may be inside Feed waiting for it, and StopStream
    // returns only when feeding is over.
    EndStream();
    Returned done;
    {
        std::lock_guard<std::mutex> guard(lock);
        recording = false;
        waiting.clear();
        // Only a partly filled header comes back; empty ones stay queued for the next Start. The
        // callback runs here on the caller's thread.
        if (!queued.empty() && queued.front()->dwBytesRecorded > 0) ReturnFirst(done);
    }
    Report(done);
    return MMSYSERR_NOERROR;
}

uint32_t WaveInDevice::Reset() {
    EndStream();
    Returned done;
    {
        std::lock_guard<std::mutex> guard(lock);
        recording = false;
        waiting.clear();
        while (!queued.empty()) ReturnFirst(done);
    }
    // Headers that got no sound are reported too, with dwBytesRecorded at 0.
    Report(done);
    return MMSYSERR_NOERROR;
}

bool WaveInDevice::HasQueuedBuffers() {
    std::lock_guard<std::mutex> guard(lock);
    return !queued.empty();
}

void WaveInDevice::Close() { EndStream(); }

void WaveInDevice::Feed(const uint8_t* bytes, size_t size) {
    Returned done;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!recording || lost) return;
        // At 176400 bytes per second the limit is 882000. With 881000 waiting, a piece of 3000
        // keeps its first 1000 bytes and loses the rest.
        const size_t room = static_cast<size_t>(format.BytesPerSecond()) * WAITING_SECONDS;
        const size_t kept = std::min(size, room - std::min(room, waiting.size()));
        // Cut to whole sample frames, so that dropping sound does not shift the channels against
        // each other.
        waiting.insert(waiting.end(), bytes, bytes + (kept - kept % format.BlockAlign()));
        FillQueued(done);
    }
    Report(done);
}

void WaveInDevice::Fail() {
    Returned done;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Never cleared, so later AddBuffer and Start calls give MMSYSERR_NODRIVER. The streaming
        // flag is left alone, so Stop, Reset or Close still calls StopStream.
        lost = true;
        recording = false;
        waiting.clear();
        while (!queued.empty()) ReturnFirst(done);
    }
    Report(done);
}

void WaveInDevice::FillQueued(Returned& done) {
    // With two headers of 4000 and 6000 bytes waiting, the first is returned full and the second
    // stays queued with 2000, to be continued by the next call.
    while (!queued.empty() && !waiting.empty()) {
        WAVEHDR& header = *queued.front();
        const size_t step = std::min<size_t>(header.dwBufferLength - header.dwBytesRecorded, waiting.size());
        std::copy_n(waiting.begin(), step, header.lpData + header.dwBytesRecorded);
        waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(step));
        header.dwBytesRecorded += static_cast<uint32_t>(step);
        if (header.dwBytesRecorded == header.dwBufferLength) ReturnFirst(done);
    }
}

// Needs the lock held and a queue that is not empty.
void WaveInDevice::ReturnFirst(Returned& done) {
    WAVEHDR* header = queued.front();
    queued.pop_front();
    // Cleared before the report, so the callback can queue the same header again.
    header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    done.push_back(header);
}

void WaveInDevice::Report(const Returned& done) {
    for (WAVEHDR* header : done) callback(handle, WIM_DATA, instance, reinterpret_cast<uintptr_t>(header), 0);
}

void WaveInDevice::EndStream() {
    if (!streaming) return;
    // Makes StopStream run once for each successful start, however often Stop, Reset and Close
    // follow.
    streaming = false;
    StopStream();
}

}  // namespace services
