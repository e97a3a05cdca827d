#include <map>

#include "kit/PictureBox.h"
#include "kit/Timer.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "recording/Recd_Frm.h"
#include "services/Dialogs.h"

// Capture through waveform-audio input: two buffers of 0.1 s take turns with the device. The device gives
// each filled buffer back on its own thread; the buffers wait in line there for the timer on this one, so
// none is lost or handled twice however long this thread was busy.

using namespace services;

namespace {

constexpr const char* OPEN_LINE = "\r\n(Open audio device for recording - failed)";
constexpr const char* BUFFER_LINE = "\r\n(Prepare recording buffer - Failed)";
constexpr float TENTH = 0.1F;

const std::map<uint32_t, const char*> OPEN_ERRORS = {
    {MMSYSERR_BADDEVICEID, "Specified device identifier is out of range."},
    {MMSYSERR_ALLOCATED, "Device already in use."},
    {MMSYSERR_NODRIVER, "No device driver is present."},
    {MMSYSERR_NOMEM, "Unable to allocate or lock memory."},
    {WAVERR_BADFORMAT, "Attempted to open with an unsupported waveform-audio format."},
};

const std::map<uint32_t, const char*> ADD_ERRORS = {
    {MMSYSERR_INVALHANDLE, "Specified device handle is invalid."},
    {MMSYSERR_NODRIVER, "No device driver is present."},
    {MMSYSERR_NOMEM, "Unable to allocate or lock memory."},
    {MMSYSERR_INVALPARAM, "Invalid parameter passed"},
};

const char* OpenStatus(uint32_t result) {
    if (result == MMSYSERR_ALLOCATED) return "Device already in use";
    if (result == MMSYSERR_NODRIVER) return "No device driver is present";
    return "Failed to open device";
}

// The first of the two results that failed, 0 when both worked.
uint32_t FirstFailure(uint32_t first, uint32_t second) { return first != 0 ? first : second; }

// Shows the failure's text when the table knows it; true when there was a failure.
bool ShowBufferFailure(uint32_t result, const std::map<uint32_t, const char*>& texts) {
    if (result == 0) return false;
    const auto found = texts.find(result);
    if (found != texts.end()) MsgBox(std::string(found->second) + BUFFER_LINE);
    return true;
}

}  // namespace

// Runs on the device's thread: it only hands the buffer over and wakes the timer.
void WaveInCallback(HWAVEIN, uint32_t uMsg, uintptr_t dwInstance, uintptr_t dwParam1, uintptr_t) {
    if (uMsg != WIM_DATA) return;
    auto* returned = reinterpret_cast<Recd_Frm::ReturnedBuffers*>(dwInstance);
    {
        std::lock_guard<std::mutex> guard(returned->Lock);
        returned->Headers.push_back(reinterpret_cast<WAVEHDR*>(dwParam1));
    }
    returned->Wake->EnableFromAnyThread();
}

bool Recd_Frm::InitApiCapture() {
    try {
        CloseApiDevice();
        const uint32_t n = waveInGetNumDevs();
        if (n < 1) {
            SetStatus("Audio Device not found");
            MsgBox(std::string("No audio device found") + OPEN_LINE);
            return false;
        }
        if (ApiDiv < 1 || ApiDiv > static_cast<int32_t>(n)) ApiDiv = 1;
        const bool result = OpenApiCaptureDevice();
        RecShowLPic->Cls();
        return result;
    } catch (const std::exception& error) {
        MsgBox(DescribeError(error));
        return false;
    }
}

bool Recd_Frm::OpenApiCaptureDevice() {
    try {
        CloseApiDevice();
        if (waveInGetNumDevs() == 0) {
            SetStatus("Audio Device not found");
            MsgBox(std::string("No audio device found") + OPEN_LINE);
            return false;
        }
        WAVEFORMATEX format;
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = static_cast<uint16_t>(RecordChannels);
        format.nSamplesPerSec = static_cast<uint32_t>(RecordRate);
        format.nBlockAlign = static_cast<uint16_t>(RecordBits / 8 * RecordChannels);
        format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
        format.wBitsPerSample = static_cast<uint16_t>(RecordBits);
        format.cbSize = 0;
        const uint32_t result =
            waveInOpen(WaveInHandle, static_cast<uint32_t>(ApiDiv - 1), format, WaveInCallback,
                       reinterpret_cast<uintptr_t>(&Returned), CALLBACK_FUNCTION);
        if (result == MMSYSERR_NOERROR) return true;
        WaveInHandle = 0;
        const auto found = OPEN_ERRORS.find(result);
        MsgBox(std::string(found != OPEN_ERRORS.end() ? found->second : "Unable to open audio device.") +
               OPEN_LINE);
        SetStatus(OpenStatus(result));
        return false;
    } catch (const std::exception& error) {
        MsgBox(DescribeError(error));
        return false;
    }
}

void Recd_Frm::StartApiCapture() {
    RequeueBuffers = true;
    {
        std::lock_guard<std::mutex> guard(Returned.Lock);
        Returned.Headers.clear();
    }
    BufferBytes = ToInt32(RecordBits / 8 * (static_cast<float>(RecordRate) * TENTH) * RecordChannels);
    for (size_t i = 0; i < Headers.size(); ++i) {
        HeaderData[i].assign(static_cast<size_t>(BufferBytes) / 2 + 1, 0);
        Headers[i] = WAVEHDR{};
        Headers[i].lpData = reinterpret_cast<char*>(HeaderData[i].data() + 1);
        Headers[i].dwBufferLength = static_cast<uint32_t>(BufferBytes);
    }
    const uint32_t prepared = FirstFailure(waveInPrepareHeader(WaveInHandle, Headers[0]),
                                           waveInPrepareHeader(WaveInHandle, Headers[1]));
    if (ShowBufferFailure(prepared, OPEN_ERRORS)) return;
    const uint32_t added =
        FirstFailure(waveInAddBuffer(WaveInHandle, Headers[0]), waveInAddBuffer(WaveInHandle, Headers[1]));
    if (ShowBufferFailure(added, ADD_ERRORS)) return;
    SetStatus("Recording");
    waveInStart(WaveInHandle);
}

// The reset gives every queued buffer back before it returns, so nothing is left to wait for.
void Recd_Frm::StopApiCapture() {
    RequeueBuffers = false;
    waveInStop(WaveInHandle);
    waveInReset(WaveInHandle);
}

WAVEHDR* Recd_Frm::NextReturnedBuffer() {
    std::lock_guard<std::mutex> guard(Returned.Lock);
    if (Returned.Headers.empty()) return nullptr;
    WAVEHDR* header = Returned.Headers.front();
    Returned.Headers.pop_front();
    if (!Returned.Headers.empty()) RecApiTimer->SetEnabled(true);
    return header;
}

// One buffer per tick: it goes back to the device at once and its sound becomes the current block. A
// buffer that comes back short, or that the device no longer takes, while recording should go on means
// the device stopped on its own.
void Recd_Frm::RecApiTimer_Timer() {
    RecApiTimer->SetEnabled(false);
    WAVEHDR* header = NextReturnedBuffer();
    if (header == nullptr) return;
    const size_t index = header == &Headers[1] ? 1 : 0;
    const uint32_t recorded = header->dwBytesRecorded;
    const bool cutShort = recorded < header->dwBufferLength;
    const int32_t frames = ToInt32(recorded / (RecordBits / 8.0 * RecordChannels));
    const Samples kept(HeaderData[index].begin() + 1,
                       HeaderData[index].begin() + 1 + static_cast<std::ptrdiff_t>(frames) * RecordChannels);
    waveInUnprepareHeader(WaveInHandle, *header);
    *header = WAVEHDR{};
    header->dwBufferLength = static_cast<uint32_t>(BufferBytes);
    header->lpData = reinterpret_cast<char*>(HeaderData[index].data() + 1);
    waveInPrepareHeader(WaveInHandle, *header);
    const bool requeued = RequeueBuffers && waveInAddBuffer(WaveInHandle, *header) == MMSYSERR_NOERROR;
    if (!cutShort || !RequeueBuffers) {
        SplitIntoCurrentBlock(kept.data(), frames);
        ProcessCapturedBlock();
    }
    // Whole buffers the device gave back before it went still count.
    if (RequeueBuffers && (cutShort || !requeued) && !BuffersWaiting()) DeviceLost();
}

bool Recd_Frm::BuffersWaiting() {
    std::lock_guard<std::mutex> guard(Returned.Lock);
    return !Returned.Headers.empty();
}

void Recd_Frm::CloseApiDevice() {
    if (WaveInHandle != 0) {
        waveInReset(WaveInHandle);
        waveInClose(WaveInHandle);
        WaveInHandle = 0;
    }
    std::lock_guard<std::mutex> guard(Returned.Lock);
    Returned.Headers.clear();
}
