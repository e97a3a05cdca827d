#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/WaveBuffer.h"
#include "services/SoundCapture.h"
#include "services/WaveIn.h"

class HoverWatch;
class ImageBox;
class PictureBox;
class PictureButton;
class QGroupBox;
class QPushButton;
class SkinLabel;
class Timer;

// The waveform-audio input's callback function; runs on the input device's thread.
void WaveInCallback(services::HWAVEIN hwi, uint32_t uMsg, uintptr_t dwInstance, uintptr_t dwParam1,
                    uintptr_t dwParam2);

// The recording being made; the main window copies it into a new recorded track.
extern WaveBuffer RecordedWave;

// The voice recorder: records the sound card into RecordedWave for up to a minute while the level meters,
// the progress bar, the duration and the bird show that sound is coming in. It captures through the
// buffered device when sound plays through the buffered device, else through waveform-audio input.
class Recd_Frm : public QDialog {
    Q_OBJECT

public:
    explicit Recd_Frm(QWidget* parent = nullptr);
    ~Recd_Frm() override;

    // What the main window calls, in this order.
    bool InitilizeForm();
    bool InitilizeDriver(int32_t& WhichOne);
    void CaptureStartRemote();
    bool OKClicked = false;

    // Window events.
    void Form_Load();
    void Form_Unload();
    void FinishBtn_Click();
    void Cancel_Btn_Click();
    void RecSrcBtn_Click(int Index);
    void Control_MouseMove(QWidget* control);

    // Recording starts afresh; it ends with the capture still running.
    void StartRecording();
    void EndRecording();
    // The block just captured goes to the meters, the progress bar and, while recording, the recording.
    void ProcessCapturedBlock();

    // Buffered capture.
    bool InitDx7Capture();
    bool CreateDx7CaptureBuffer();
    void ListDx7CaptureFormats();
    void StartDx7Capture();
    void StopDx7Capture();
    void DxEventFrm0_DxEventForward(int32_t eventid);
    void DxEventFrm1_DxEventForward(int32_t eventid);
    void RecDx7Timer_Timer();

    // Waveform-audio capture.
    bool InitApiCapture();
    bool OpenApiCaptureDevice();
    void StartApiCapture();
    void StopApiCapture();
    void RecApiTimer_Timer();

    int32_t CaptureKind = 0;  // 0 none, 1 buffered device, 2 waveform-audio input
    int32_t RecordState = 0;  // 0 stopped, 1 ready (meters only), 2 recording
    int32_t RecordedFrames = 0;
    float TimeLimit = 60.0F;
    bool TimeLimitOn = true;
    int32_t RecordChannels = 2;
    int32_t RecordRate = 44100;
    int32_t RecordBits = 16;
    WaveBuffer CurrentBlock;
    int32_t MeterHeight = 0;
    int32_t MeterWidth = 0;
    int32_t MaxSampleValue = 32767;
    float MeterScale = 0;
    int32_t ProgressWidth = 0;
    int32_t ProgressHeight = 0;
    int32_t AnimCounter = 0;
    int32_t Dx7Div = 0;
    int32_t ApiDiv = 0;

    // Buffered capture state.
    std::vector<std::string> DeviceIds;  // 1..count
    std::vector<std::string> FormatCodes;
    std::vector<std::string> FormatTexts;
    int32_t FormatCount = 0;
    int32_t CaptureBufferBytes = 0;
    int32_t HalfBufferBytes = 0;
    int32_t HalfBufferFrames = 0;
    // Halves read at their notification, oldest first, each with its values from index 1.
    std::deque<Samples> CapturedHalves;

    // Waveform-audio capture state.
    services::HWAVEIN WaveInHandle = 0;
    bool RequeueBuffers = false;
    int32_t BufferBytes = 0;

    // Controls.
    PictureBox* RecShowLPic;
    PictureBox* RecShowRPic;
    QGroupBox* Frame1;
    std::array<PictureButton*, 3> RecSrcBtn{};
    SkinLabel* RemMicLbl;
    PictureBox* RecProgressPic;
    SkinLabel* Rec_Stat_Lbl;
    std::array<ImageBox*, 2> AnimImg;
    PictureButton* FinishBtn;
    QPushButton* Cancel_Btn;
    std::array<SkinLabel*, 6> Label1{};
    std::array<SkinLabel*, 1> Dur_Lbl;
    Timer* RecDx7Timer;
    Timer* RecApiTimer;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Buffers returned by the input device on its own thread, waiting for the timer on this one.
    struct ReturnedBuffers {
        std::mutex Lock;
        std::deque<services::WAVEHDR*> Headers;
        Timer* Wake = nullptr;
    };
    friend void WaveInCallback(services::HWAVEIN hwi, uint32_t uMsg, uintptr_t dwInstance, uintptr_t dwParam1,
                               uintptr_t dwParam2);

    void CreateControls();
    void WatchHints();
    void SetStatus(const QString& text);
    void SetupLevelMeters();
    void StopCapture();
    void StopBackEnd();
    void DeviceLost();
    void ReleaseDx7Capture();
    void ReadHalf(int32_t offset);
    void CloseApiDevice();
    void DrawMeter(PictureBox* meter, const Samples& samples, uint32_t colour) const;
    void AppendBlock(int32_t frames);
    void AnimateBird();
    void SplitIntoCurrentBlock(const int16_t* values, int32_t frames);
    services::WAVEHDR* NextReturnedBuffer();
    bool BuffersWaiting();

    // Buffered capture objects.
    std::unique_ptr<services::DirectSoundCapture> DsCapture;
    std::unique_ptr<services::CaptureBuffer> DsCaptureBuffer;
    std::unique_ptr<services::DxEventFrm> DxEventFrm0;
    std::unique_ptr<services::DxEventFrm> DxEventFrm1;
    int32_t CaptureEvent0 = 0;
    int32_t CaptureEvent1 = 0;
    bool Dx7TimerBusy = false;

    // Waveform-audio buffers, each with values from index 1.
    std::array<services::WAVEHDR, 2> Headers{};
    std::array<Samples, 2> HeaderData;
    ReturnedBuffers Returned;

    HoverWatch* hints = nullptr;
    bool unloaded = false;
};
