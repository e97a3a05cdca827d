#include <cmath>
#include <cstdlib>

#include "core/Helpers.h"
#include "kit/ImageBox.h"
#include "kit/Palette.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"
#include "platform/TextRuntime.h"
#include "recording/Recd_Frm.h"

// What happens to each captured block: meters, progress, the time limit, the recording, the bird.

namespace {

constexpr int32_t BIRD_CYCLE = 5;

}  // namespace

void Recd_Frm::StartRecording() {
    FinishBtn->setEnabled(true);
    CurrentBlock.LeftData.assign(1, 0);
    CurrentBlock.RightData.assign(1, 0);
    RecordedWave.LeftData.assign(1, 0);
    RecordedWave.RightData.assign(1, 0);
    RecordedWave.Length = 0;
    RecordedFrames = 0;
    Dur_Lbl[0]->setText("0.0");
    RecordState = 2;
    SetStatus("Now Recording");
}

void Recd_Frm::EndRecording() {
    RecordState = 1;
    SetStatus("Recording Done");
    FinishBtn->setText("OK");
}

void Recd_Frm::ProcessCapturedBlock() {
    const uint32_t colour = RecordState == 2 ? ui::RED : ui::BLUE;
    DrawMeter(RecShowLPic, CurrentBlock.LeftData, colour);
    if (CurrentBlock.Channels == 2) DrawMeter(RecShowRPic, CurrentBlock.RightData, colour);
    const float t = static_cast<float>(RecordedFrames) / static_cast<float>(CurrentBlock.SampleRate);
    RecProgressPic->FillBox(0, 0, t / TimeLimit * static_cast<float>(ProgressWidth), ProgressHeight,
                            ui::BLUE);
    if (TimeLimitOn && t >= TimeLimit) EndRecording();
    if (RecordState != 2) return;
    // A block that would carry the recording past the limit keeps only the frames up to it, whatever
    // size the device's blocks have.
    int32_t frames = CurrentBlock.Length;
    if (TimeLimitOn) {
        const int32_t limitFrames = ToInt32(static_cast<double>(TimeLimit) * CurrentBlock.SampleRate);
        frames = std::max(0, std::min(frames, limitFrames - RecordedFrames));
    }
    AppendBlock(frames);
    Dur_Lbl[0]->setText(QString::fromStdString(
        FormatSeconds(static_cast<float>(RecordedFrames) / static_cast<float>(CurrentBlock.SampleRate))));
    AnimateBird();
}

// The larger of the last sample and the size of the one a quarter into the block; a level never below
// zero, so the bar always rises from the bottom.
void Recd_Frm::DrawMeter(PictureBox* meter, const Samples& samples, uint32_t colour) const {
    const int32_t n = CurrentBlock.Length;
    const auto quarter = static_cast<size_t>(ToInt32(n * 0.25));
    const int32_t magnitude = quarter < samples.size() ? std::abs(static_cast<int32_t>(samples[quarter])) : 0;
    const int32_t last = static_cast<size_t>(n) < samples.size() ? samples[static_cast<size_t>(n)] : 0;
    const int32_t level = std::max(last, magnitude);
    meter->Cls();
    meter->FillBox(0, MeterHeight, MeterWidth, MeterHeight - MeterScale * static_cast<float>(level), colour);
}

void Recd_Frm::AppendBlock(int32_t frames) {
    const auto end = static_cast<size_t>(RecordedFrames) + 1;
    RecordedFrames += frames;
    RecordedWave.Length = RecordedFrames;
    const auto copy = [&](Samples& recording, const Samples& block) {
        recording.resize(static_cast<size_t>(RecordedFrames) + 1);
        std::copy_n(block.begin() + 1, frames, recording.begin() + static_cast<std::ptrdiff_t>(end));
    };
    copy(RecordedWave.LeftData, CurrentBlock.LeftData);
    if (CurrentBlock.Channels == 2) copy(RecordedWave.RightData, CurrentBlock.RightData);
}

// Frame 1 shows for three blocks, frame 0 for two.
void Recd_Frm::AnimateBird() {
    AnimCounter = (AnimCounter + 1) % BIRD_CYCLE;
    if (AnimCounter == 0) {
        AnimImg[0]->hide();
        AnimImg[1]->show();
    } else if (AnimCounter == 3) {
        AnimImg[0]->show();
        AnimImg[1]->hide();
    }
}

// Interleaved values (from index 0 of the pointer) into the block's channels.
void Recd_Frm::SplitIntoCurrentBlock(const int16_t* values, int32_t frames) {
    const bool stereo = CurrentBlock.Channels == 2;
    CurrentBlock.Length = frames;
    CurrentBlock.LeftData.assign(static_cast<size_t>(frames) + 1, 0);
    CurrentBlock.RightData.assign(stereo ? static_cast<size_t>(frames) + 1 : 0, 0);
    for (int32_t i = 1; i <= frames; ++i) {
        CurrentBlock.LeftData[i] = values[stereo ? 2 * (i - 1) : i - 1];
        if (stereo) CurrentBlock.RightData[i] = values[2 * (i - 1) + 1];
    }
}
