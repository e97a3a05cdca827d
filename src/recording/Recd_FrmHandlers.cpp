#include <QGroupBox>
#include <QPushButton>

#include "core/Helpers.h"
#include "kit/ImageBox.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/Pointers.h"
#include "kit/SkinLabel.h"
#include "platform/Process.h"
#include "platform/RunTimeError.h"
#include "recording/Recd_Frm.h"
#include "services/Dialogs.h"
#include "services/Shell.h"

// The recorder's buttons and hints.

namespace {

// The desktop's sound settings, opened at its input devices, where the microphone is chosen and set.
constexpr const char* VOLUME_PROGRAM = "pavucontrol";
constexpr const char* INPUT_DEVICES_TAB = "--tab=4";

// Where the child finds the microphone when the settings program is not there to open.
constexpr const char* NO_VOLUME_PROGRAM =
    "The sound settings program pavucontrol is not installed.\r\n"
    "To choose the microphone, open the sound settings of your desktop, select \"Microphone\" as the "
    "input and increase its volume.";

}  // namespace

void Recd_Frm::FinishBtn_Click() {
    EndRecording();
    OKClicked = true;
    ShowHint("");
    hide();
    if (parentWidget() != nullptr) parentWidget()->update();
    ui::HourglassScope busy;
    StopCapture();
}

// The capture goes on until the caller drops the window.
void Recd_Frm::Cancel_Btn_Click() {
    EndRecording();
    ShowHint("");
    hide();
    if (parentWidget() != nullptr) parentWidget()->update();
}

void Recd_Frm::RecSrcBtn_Click(int) {
    ui::HourglassScope busy;
    try {
        int error = 0;
        const std::string program = platform::FindProgram(VOLUME_PROGRAM, error);
        if (program.empty()) {
            services::MsgBox(NO_VOLUME_PROGRAM);
            return;
        }
        services::Shell().Execute(program, {INPUT_DEVICES_TAB});
    } catch (const std::exception& error) {
        services::MsgBox(DescribeError(error));
    }
}

void Recd_Frm::Control_MouseMove(QWidget* control) {
    const std::pair<QWidget*, const char*> hintTable[] = {
        {RecSrcBtn[2], "This will open the recording control"},
        {RecShowLPic, "This should show moving up-down when you sing"},
        {RecShowRPic, "This should show moving up-down when you sing"},
        {Rec_Stat_Lbl, "Recording status"},
        {AnimImg[0], "Recording bird"},
        {AnimImg[1], "Recording bird"},
        {FinishBtn, "This will stop and bring the recording to track"},
        {Cancel_Btn, "This will stop and cancel the recording"},
        {Dur_Lbl[0], "Shows the recorded duration"},
    };
    for (const auto& [watched, hint] : hintTable) {
        if (watched == control) {
            ShowHint(hint);
            return;
        }
    }
    ShowHint("");
}
