/*
 * Builds the recorder window, picks the capture path and takes the capture from opening to
 * release; the handling of captured blocks is called from here only indirectly, through the
 * timers. The caller runs InitilizeForm for the sound format, then InitilizeDriver, which opens a
 * device and starts it for the meters, then CaptureStartRemote, which records while the modal loop
 * runs. RecordState says whether blocks are ignored, metered or kept, and CaptureKind says which
 * back end StopBackEnd has to stop. Closing, destruction and a lost device all let the devices go.
 */
#include "recording/Recd_Frm.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <algorithm>

#include "art/Artwork.h"
#include "core/Helpers.h"
#include "core/Settings.h"
#include "kit/Accessible.h"
#include "kit/DialogWindow.h"
#include "kit/HelpContext.h"
#include "kit/HoverWatch.h"
#include "kit/ImageBox.h"
#include "kit/ModalDialog.h"
#include "kit/Palette.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/Pointers.h"
#include "kit/SkinLabel.h"
#include "kit/Timer.h"
#include "kit/UiUnits.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "playback/PlayMod.h"
#include "services/Dialogs.h"

// Sound values start at index 1 and element 0 is a filler, so a recording of Length frames has
// Length + 1 elements per channel. Being global, it outlives the window that filled it.
WaveBuffer RecordedWave;

namespace {

constexpr int CLIENT_WIDTH = 8670 / ui::TWIPS_PER_PIXEL;
constexpr int CLIENT_HEIGHT = 3555 / ui::TWIPS_PER_PIXEL;
constexpr int HELP_TOPIC = 620;
// RecApiTimer_Timer takes one buffer per tick. A waveform-audio buffer holds 0.1 s, so ticks 10 ms
// apart can work off a backlog faster than the device adds to it.
constexpr int BLOCK_TIMER_MS = 10;

QRect Twips(int left, int top, int width, int height) {
    return QRect(left / ui::TWIPS_PER_PIXEL, top / ui::TWIPS_PER_PIXEL, width / ui::TWIPS_PER_PIXEL,
                 height / ui::TWIPS_PER_PIXEL);
}

PictureBox* Box(QWidget* parent, const QRect& place, const QString& name) {
    auto* box = ui::Named(new PictureBox(parent), name);
    box->SetBorder(true);
    box->SetBackColor(ui::WHITE);
    box->SetForeColor(ui::RED);
    box->move(place.topLeft());
    box->SetSize(place.width(), place.height());
    box->Cls();
    return box;
}

SkinLabel* Label(QWidget* parent, const QString& caption, double points, const QRect& place) {
    auto* label = new SkinLabel(caption, parent);
    label->setFont(ui::KitFont(ui::COMIC_FAMILY, points));
    label->setGeometry(place);
    return label;
}

// A device number as the settings keep it: the text's leading number, rounded.
int32_t DeviceNumberSetting(const char* key) {
    // The clamp keeps the number inside the 32-bit range before ToInt32 sees it: a stored
    // "99999999999" becomes 2000000000. As a waveform-audio device number that is beyond the
    // device count, and InitApiCapture then falls back to 1.
    return ToInt32(std::clamp(Val(ReadSetting("Record", key, "0")), -2e9, 2e9));
}

}  // namespace

Recd_Frm::Recd_Frm(QWidget* parent) : QDialog(parent) {
    ui::MakeDialogWindow(*this);
    setModal(true);
    resize(CLIENT_WIDTH, CLIENT_HEIGHT);
    ui::SetBackColor(*this, ui::WHITE);
    setWindowIcon(QIcon(QPixmap::fromImage(ArtImage("RecorderIcon"))));
    CreateControls();
    // Needs CreateControls first, because it reads control pointers that have no initial value.
    WatchHints();
    ui::SetHelpContextID(this, HELP_TOPIC);
    ui::BindHelpKey(this, ShowHelpTopic);
    // WaveInCallback uses this pointer on the device's thread without testing it, so it must be
    // set before a device is opened.
    Returned.Wake = RecApiTimer;
    Form_Load();
}

// An open input device holds the address of Returned, so it has to be closed here, before the
// members are destroyed.
Recd_Frm::~Recd_Frm() { Form_Unload(); }

void Recd_Frm::CreateControls() {
    RecShowLPic = Box(this, Twips(180, 120, 585, 3375), "Left level meter");
    RecShowRPic = Box(this, Twips(7920, 120, 585, 3375), "Right level meter");
    Frame1 = ui::Named(new QGroupBox(this), "Recording source");
    Frame1->setGeometry(Twips(960, 60, 6735, 1215));
    // Only slot 2 is filled; slots 0 and 1 stay null. Label1 is likewise filled only at index 5.
    RecSrcBtn[2] = new PictureButton("Recording Control", Frame1);
    RecSrcBtn[2]->SetPicture(ArtImage("RecSrcBtn"));
    RecSrcBtn[2]->setFont(ui::KitFont(ui::COMIC_FAMILY, 9.75));
    RecSrcBtn[2]->setGeometry(Twips(120, 180, 1935, 930));
    RemMicLbl =
        Label(Frame1,
              "If recording from the mic is not showing, Click this button, select \"Microphone\" and "
              "increase the volume for Microphone.",
              9.75, Twips(2160, 180, 4335, 915));
    RemMicLbl->setWordWrap(true);
    RecProgressPic = Box(this, Twips(960, 1320, 6705, 495), "Recording progress");
    Rec_Stat_Lbl = Label(this, "Ready", 14.25, Twips(3480, 1920, 4200, 360));
    Rec_Stat_Lbl->SetBackColor(ui::LIGHT_YELLOW);
    Rec_Stat_Lbl->SetForeColor(ui::RED);
    Rec_Stat_Lbl->setAlignment(Qt::AlignCenter);
    ui::Named(Rec_Stat_Lbl, "Recording status");
    const QRect birdPlaces[] = {Twips(960, 1800, 1920, 1080), Twips(1440, 2220, 1920, 1080)};
    for (int i = 0; i < 2; ++i) {
        AnimImg[i] = ui::Named(new ImageBox(this), "Recording bird");
        AnimImg[i]->SetStretch(true);
        AnimImg[i]->setGeometry(birdPlaces[i]);
        AnimImg[i]->SetPicture(ArtImage("AnimImg", i));
        AnimImg[i]->hide();
    }
    FinishBtn = new PictureButton("Finish Recording", this);
    FinishBtn->SetPicture(ArtImage("FinishBtn"));
    FinishBtn->setFont(ui::KitFont(ui::COMIC_FAMILY, 12));
    FinishBtn->setGeometry(Twips(3360, 2400, 2175, 1050));
    Cancel_Btn = ui::Named(new QPushButton("Cancel", this), "Cancel");
    Cancel_Btn->setFont(ui::KitFont(ui::COMIC_FAMILY, 12));
    Cancel_Btn->setGeometry(Twips(5880, 2580, 1815, 555));
    Label1[5] = Label(this, "Recorded Duration:", 9.75, Twips(960, 2850, 1770, 270));
    Dur_Lbl[0] = Label(this, "0.0", 12, Twips(960, 3120, 1815, 435));
    ui::Named(Dur_Lbl[0], "Recorded duration");
    RecDx7Timer = new Timer(this);
    RecDx7Timer->SetInterval(BLOCK_TIMER_MS);
    // WaveInCallback switches this timer on from the device's thread; its handler switches it off
    // and on again only while more buffers wait.
    RecApiTimer = new Timer(this);
    RecApiTimer->SetInterval(BLOCK_TIMER_MS);
    connect(RecSrcBtn[2], &PictureButton::clicked, this, [this] { RecSrcBtn_Click(2); });
    connect(FinishBtn, &PictureButton::clicked, this, &Recd_Frm::FinishBtn_Click);
    connect(Cancel_Btn, &QPushButton::clicked, this, &Recd_Frm::Cancel_Btn_Click);
    connect(RecDx7Timer, &Timer::Tick, this, &Recd_Frm::RecDx7Timer_Timer);
    connect(RecApiTimer, &Timer::Tick, this, &Recd_Frm::RecApiTimer_Timer);
}

void Recd_Frm::WatchHints() {
    hints = new HoverWatch([this](QWidget* control) { Control_MouseMove(control); }, this);
    for (QWidget* control : std::initializer_list<QWidget*>{
             this, Frame1, RemMicLbl, RecSrcBtn[2], RecShowLPic, RecShowRPic, Rec_Stat_Lbl, AnimImg[0],
             AnimImg[1], FinishBtn, Cancel_Btn, Dur_Lbl[0]}) {
        hints->Watch(control);
    }
}

void Recd_Frm::SetStatus(const QString& text) { Rec_Stat_Lbl->setText(text); }

void Recd_Frm::Form_Load() {
    setWindowTitle(QString(services::PROGRAM_TITLE) + " - Record Audio");
    Dx7Div = DeviceNumberSetting("Dx7Div");
    ApiDiv = DeviceNumberSetting("ApiDiv");
    ProgressWidth = RecProgressPic->ScaleWidth();
    ProgressHeight = RecProgressPic->ScaleHeight();
    RecProgressPic->Cls();
    // Both frames must share one place, since AnimateBird only swaps which of them is visible.
    AnimImg[1]->move(AnimImg[0]->pos());
    AnimCounter = 0;
    AnimImg[0]->show();
    AnimImg[1]->hide();
}

// Runs for the close box and again when the caller drops the window; only the first time counts.
void Recd_Frm::Form_Unload() {
    if (unloaded) return;
    unloaded = true;
    ui::HourglassScope busy;
    // The capture is stopped while its device is still open. After DeviceLost the state is already
    // 0 and this step is skipped.
    if (RecordState != 0) {
        StopBackEnd();
        RecordState = 0;
        SetStatus("");
    }
    CloseApiDevice();
    WriteSetting("Record", "Dx7Div", std::to_string(Dx7Div));
    // InitApiCapture may have replaced an out-of-range number with 1; the number actually used is
    // what gets stored.
    WriteSetting("Record", "ApiDiv", std::to_string(ApiDiv));
    ReleaseDx7Capture();
}

void Recd_Frm::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QDialog::closeEvent(event);
}

bool Recd_Frm::InitilizeForm() {
    RecordChannels = 2;
    RecordRate = 44100;
    RecordBits = 16;
    // Both buffers get the same format, because AppendBlock copies CurrentBlock into RecordedWave
    // sample by sample without converting. CurrentBlock.Channels also decides whether incoming
    // values are split into two channels.
    for (WaveBuffer* sound : {&CurrentBlock, &RecordedWave}) {
        sound->Channels = RecordChannels;
        sound->SampleRate = RecordRate;
        sound->Bits = RecordBits;
    }
    // In seconds: at 44100 frames per second the recording stops growing at 2,646,000 frames.
    TimeLimit = 60.0F;
    TimeLimitOn = true;
    // Must come before SetupLevelMeters, which divides by it.
    MaxSampleValue = RecordBits == 8 ? 127 : 32767;
    SetupLevelMeters();
    return true;
}

void Recd_Frm::SetupLevelMeters() {
    MeterHeight = RecShowLPic->ScaleHeight();
    // Meter height per sample step: with a height of 200, a level of 16384 gives a bar of about
    // 100.
    MeterScale = static_cast<float>(MeterHeight) / static_cast<float>(MaxSampleValue);
    MeterWidth = RecShowLPic->ScaleWidth();
}

// WhichOne is an output: 1 for buffered capture, 2 for waveform-audio input. It keeps the caller's
// value when no device is found.
bool Recd_Frm::InitilizeDriver(int32_t& WhichOne) {
    try {
        if (RecordState != 0) {
            {
                ui::HourglassScope busy;
                StopBackEnd();
            }
            RecordState = 0;
            SetStatus("");
        }
        RecShowLPic->Cls();
        // The capture path follows the output: one that failed to open (a sound server that was away at
        // the last play, say) is tried again first. Recording needs only an input, so without any output
        // the waveform-audio input records, as it does beside the simple play call.
        if (SoundDriver == SOUND_DRIVER_FAILED) ReopenSoundOutput();
        if (SoundDriver == 1) {
            WhichOne = 1;
        } else if (SoundDriver == 2 || services::waveInGetNumDevs() > 0) {
            WhichOne = 2;
        } else {
            services::MsgBox("Could not initilize Dx7 or Api device");
            return false;
        }
        // Both back ends are let go whichever was chosen, so a repeated call never leaves the
        // earlier device open beside the new one.
        CloseApiDevice();
        ReleaseDx7Capture();
        FinishBtn->setEnabled(false);
        // Stays 0 if opening fails, so a later StopBackEnd has nothing to stop.
        CaptureKind = 0;
        if (WhichOne == 1) {
            if (!InitDx7Capture()) return false;
            CaptureKind = 1;
            StartDx7Capture();
        } else {
            if (!InitApiCapture()) return false;
            CaptureKind = 2;
            StartApiCapture();
        }
        // In state 1 ProcessCapturedBlock draws the meters but returns before AppendBlock, so
        // nothing is kept until StartRecording sets 2.
        RecordState = 1;
        SetStatus("Ready to record");
        return true;
    } catch (const std::exception& error) {
        services::MsgBox(DescribeError(error));
        return false;
    }
}

void Recd_Frm::CaptureStartRemote() {
    OKClicked = false;
    StartRecording();
    // Blocks until the window closes; the timer ticks that deliver captured blocks run inside this
    // loop.
    exec();
}

void Recd_Frm::StopBackEnd() {
    if (CaptureKind == 1) StopDx7Capture();
    if (CaptureKind == 2) StopApiCapture();
}

void Recd_Frm::StopCapture() {
    if (RecordState == 0) return;
    StopBackEnd();
    RecordState = 0;
    SetStatus("");
}

// The device went away under the capture: what was recorded in whole blocks stays, the capture ends and
// the device is let go at once rather than when the window closes.
void Recd_Frm::DeviceLost() {
    // Goes first because it sets RecordState to 1, which the last line must overrule with 0. Its
    // "Recording Done" and the OK caption stay on show, whereas StopCapture clears the status.
    EndRecording();
    StopBackEnd();
    CloseApiDevice();
    ReleaseDx7Capture();
    RecordState = 0;
}
