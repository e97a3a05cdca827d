#include <cmath>

#include "kit/PictureBox.h"
#include "kit/Timer.h"
#include "platform/RunTimeError.h"
#include "recording/Recd_Frm.h"
#include "services/Dialogs.h"

// Capture through the buffered device: a looping buffer of 0.2 s whose two halves are read in turn as
// each is completed.

namespace {

// Blocks that may wait for the timer; a window stalled far longer than this drops the rest.
constexpr size_t MAX_WAITING_BLOCKS = 100;
// Held in single precision, as the buffer size has always been worked out.
constexpr float TENTH = 0.1F;

struct CaptureFormatRow {
    int32_t Flag;
    const char* Code;
    const char* Text;
};

constexpr CaptureFormatRow CAPTURE_FORMATS[] = {
    {services::WAVE_FORMAT_1M16, "11025,1,16", "11.025 kHz, mono, 16-bit"},
    {services::WAVE_FORMAT_1S16, "11025,2,16", "11.025 kHz, stereo, 16-bit"},
    {services::WAVE_FORMAT_2M16, "22050,1,16", "22.05 kHz, mono, 16-bit"},
    {services::WAVE_FORMAT_2S16, "22050,2,16", "22.05 kHz, stereo, 16-bit"},
    {services::WAVE_FORMAT_4M16, "44100,1,16", "44.1 kHz, mono, 16-bit"},
    {services::WAVE_FORMAT_4S16, "44100,2,16", "44.1 kHz, stereo, 16-bit"},
};

}  // namespace

bool Recd_Frm::InitDx7Capture() {
    const std::vector<services::CaptureDeviceInfo> devices = services::NumberedCaptureDevices();
    const auto n = static_cast<int32_t>(devices.size());
    DeviceIds.assign(1, "");
    for (const services::CaptureDeviceInfo& device : devices) DeviceIds.push_back(device.Id);
    if (Dx7Div < 1 || Dx7Div > n) Dx7Div = 1;
    const bool result = CreateDx7CaptureBuffer();
    RecShowLPic->Cls();
    return result;
}

bool Recd_Frm::CreateDx7CaptureBuffer() {
    try {
        FormatCount = 0;
        CapturedHalves.clear();
        if (static_cast<size_t>(Dx7Div) >= DeviceIds.size()) {
            throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
        }
        const std::string id = DeviceIds[static_cast<size_t>(Dx7Div)];
        ReleaseDx7Capture();
        DsCapture = services::Captures().DirectSoundCaptureCreate(id);
        ListDx7CaptureFormats();
        const std::string code = std::to_string(RecordRate) + "," + std::to_string(RecordChannels) + "," +
                                 std::to_string(RecordBits);
        bool found = false;
        for (int32_t i = 1; i <= FormatCount && !found; ++i)
            found = FormatCodes[static_cast<size_t>(i)] == code;
        if (!found) {
            std::string list = "[Did not find any format]";
            if (FormatCount > 0) {
                FormatTexts[0] = "Supported formats:";
                list = FormatTexts[0];
                for (int32_t i = 1; i <= FormatCount; ++i)
                    list += "\r\n" + FormatTexts[static_cast<size_t>(i)];
            }
            services::MsgBox("Format not supported for recording\r\n\r\n" + list);
            return false;
        }
        const services::PcmFormat format{RecordChannels, RecordRate, RecordBits};
        const double average = format.BytesPerSecond();
        CaptureBufferBytes = static_cast<int32_t>(std::floor((average * TENTH + average * TENTH) / 4)) * 4;
        HalfBufferBytes = CaptureBufferBytes / 2;
        HalfBufferFrames = HalfBufferBytes / format.BlockAlign();
        DsCaptureBuffer = DsCapture->CreateCaptureBuffer(format, CaptureBufferBytes);
        DxEventFrm0 = services::Captures().NewDxEventFrm();
        DxEventFrm0->DxEventForward = [this](int32_t eventid) { DxEventFrm0_DxEventForward(eventid); };
        CaptureEvent0 = DsCapture->CreateEvent(*DxEventFrm0);
        DxEventFrm1 = services::Captures().NewDxEventFrm();
        DxEventFrm1->DxEventForward = [this](int32_t eventid) { DxEventFrm1_DxEventForward(eventid); };
        CaptureEvent1 = DsCapture->CreateEvent(*DxEventFrm1);
        DsCaptureBuffer->SetNotificationPositions({{0, CaptureEvent0}, {HalfBufferBytes, CaptureEvent1}});
        return true;
    } catch (const std::exception& error) {
        // On a line of its own, so that the reason does not run into the message.
        services::MsgBox("Failed to create capture buffer\r\n" + DescribeError(error));
        ReleaseDx7Capture();
        return false;
    }
}

void Recd_Frm::ListDx7CaptureFormats() {
    const int32_t flags = DsCapture->GetCapsFormats();
    FormatCodes.assign(13, "");
    FormatTexts.assign(13, "");
    FormatCount = 0;
    for (const CaptureFormatRow& row : CAPTURE_FORMATS) {
        if ((flags & row.Flag) == 0) continue;
        ++FormatCount;
        FormatCodes[static_cast<size_t>(FormatCount)] = row.Code;
        FormatTexts[static_cast<size_t>(FormatCount)] = row.Text;
    }
    FormatCodes.resize(static_cast<size_t>(FormatCount) + 1);
    FormatTexts.resize(static_cast<size_t>(FormatCount) + 1);
}

void Recd_Frm::StartDx7Capture() {
    CapturedHalves.clear();
    DsCaptureBuffer->Start(services::DSCBSTART_LOOPING);
}

void Recd_Frm::StopDx7Capture() {
    if (DsCaptureBuffer) DsCaptureBuffer->Stop();
}

// The capture position is back at the start: the second half is complete.
void Recd_Frm::DxEventFrm0_DxEventForward(int32_t) { ReadHalf(HalfBufferBytes); }

// The capture position is at the middle: the first half is complete.
void Recd_Frm::DxEventFrm1_DxEventForward(int32_t) { ReadHalf(0); }

// Each half is read as soon as it is complete and waits in line for the timer, so a half that completes
// before the last one was converted is kept too. A lost device is left to the timer, which ends the
// recording once the halves before it are done.
void Recd_Frm::ReadHalf(int32_t offset) {
    if (!DsCaptureBuffer->Lost() && CapturedHalves.size() < MAX_WAITING_BLOCKS) {
        Samples values(static_cast<size_t>(HalfBufferBytes) / 2 + 1, 0);
        DsCaptureBuffer->ReadBuffer(offset, HalfBufferBytes, values.data() + 1);
        CapturedHalves.push_back(std::move(values));
    }
    RecDx7Timer->SetEnabled(true);
}

void Recd_Frm::RecDx7Timer_Timer() {
    if (Dx7TimerBusy) return;
    Dx7TimerBusy = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{Dx7TimerBusy};
    RecDx7Timer->SetEnabled(false);
    try {
        if (CapturedHalves.empty()) {
            if (DsCaptureBuffer && DsCaptureBuffer->Lost()) DeviceLost();
            return;
        }
        const Samples half = std::move(CapturedHalves.front());
        CapturedHalves.pop_front();
        SplitIntoCurrentBlock(half.data() + 1, HalfBufferFrames);
        ProcessCapturedBlock();
        if (!CapturedHalves.empty() || (DsCaptureBuffer && DsCaptureBuffer->Lost()))
            RecDx7Timer->SetEnabled(true);
    } catch (const std::exception&) {
        // A failed tick drops its block; the next half is handled as usual.
    }
}

// Events first, then their windows, the buffer and the device.
void Recd_Frm::ReleaseDx7Capture() {
    for (int32_t* event : {&CaptureEvent0, &CaptureEvent1}) {
        if (*event != 0 && DsCapture) DsCapture->DestroyEvent(*event);
        *event = 0;
    }
    DxEventFrm0.reset();
    DxEventFrm1.reset();
    DsCaptureBuffer.reset();
    DsCapture.reset();
    CapturedHalves.clear();
}
