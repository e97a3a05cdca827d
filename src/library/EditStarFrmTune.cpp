/*
 * Draws the strip of steps with their keyboards, turns mouse presses into changes of EditedStar
 * and plays the result. StepOriginX, the x of step 1, ties drawing and hit testing together:
 * scrolling shifts it, and both compute a step's place from it. A change clears PreviewValid, the
 * strip is redrawn, and PlayEditedStar renders the sound again only when that mark is down. Steps
 * count from 1, so Steps holds one entry more than the star has steps and entry 0 goes unused.
 */
#include <QComboBox>
#include <algorithm>

#include "art/Artwork.h"
#include "core/Helpers.h"
#include "kit/Accessible.h"
#include "kit/ClassicScrollBar.h"
#include "kit/Palette.h"
#include "kit/PictureBox.h"
#include "kit/SkinLabel.h"
#include "kit/UiUnits.h"
#include "library/EditStarFrm.h"
#include "platform/TextRuntime.h"
#include "playback/PlayMod.h"
#include "sound/StepSounds.h"
#include "sound/TrackWalk.h"

// The tune frame of the star editor: a strip of step buttons, under each sounding step two keyboards
// with the step's pitch marked, the scroll bar along them, the step count and the playing of the star.

namespace {
constexpr uint32_t FRAME_GREY = ui::LIGHT_GREY;
constexpr uint32_t NOTE_TEXT = ui::NAVY;
// A step takes 35 pixels: its button's 30 and a gap of 5, in which a click selects nothing.
constexpr int STEP_PITCH = 35;
constexpr int STEP_BUTTON_WIDTH = 30;
constexpr int FIRST_STEP_X = 8;
constexpr int UPPER_KEYS_Y = 78;
constexpr int LOWER_KEYS_Y = 150;
constexpr int KEYS_BOTTOM = 222;
constexpr int BUTTONS_TOP = 24;
constexpr int BUTTONS_BOTTOM = 39;
constexpr int MIN_PITCH = -64;
constexpr int MAX_PITCH = 64;
constexpr float CHANGE_PLAY_DELAY = 0.75F;
constexpr int LEFT_BUTTON = 1;

enum Band { NO_BAND, STEP_BUTTONS, UPPER_KEYS, LOWER_KEYS };

// The limits themselves belong to no band: y 149 is on the upper keyboard, 151 on the lower one,
// and 150 on neither.
Band BandAt(float y) {
    if (y > BUTTONS_TOP && y < BUTTONS_BOTTOM) return STEP_BUTTONS;
    if (y > UPPER_KEYS_Y && y < LOWER_KEYS_Y) return UPPER_KEYS;
    if (y > LOWER_KEYS_Y && y < KEYS_BOTTOM) return LOWER_KEYS;
    return NO_BAND;
}

SkinLabel* Note(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new SkinLabel(text, parent);
    label->setFont(ui::KitFont(ui::COMIC_FAMILY, 8.25));
    label->SetForeColor(NOTE_TEXT);
    label->SetAutoSize(true);
    label->SetCaption(text);
    label->move(x, y);
    return label;
}

// The marker's mask: black where the marker is, the window's white around it.
QImage MaskOf(const QImage& source) {
    QImage mask(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            // The alpha byte is cut off so that colour alone decides. A pure black pixel of the
            // source therefore counts as outside the marker.
            mask.setPixel(x, y, (source.pixel(x, y) & 0xFFFFFFu) != 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return mask;
}
}  // namespace

void EditStarFrm::CreateTuneFrame() {
    TunFramPic = ui::Named(new PictureBox(this), "Steps and their keys");
    TunFramPic->SetBorder(true);
    TunFramPic->setGeometry(8, 64, 601, 257);
    TunFramPic->SetBackColor(FRAME_GREY);
    TunFramPic->setFont(ui::KitFont(ui::SANS_SERIF_FAMILY, 8.25));
    TunFramPic->Cls();
    TunFramHScroll = ui::Named(new ClassicScrollBar(Qt::Horizontal, TunFramPic), "Scroll the steps");
    TunFramHScroll->SetMin(0);
    TunFramHScroll->SetMax(100);
    TunFramHScroll->SetSmallChange(15);
    Note1Lbl =
        Note(TunFramPic,
             "Click on Green/Black Step button to make it On/Off. Try different On/Off combination.", 8, 0);
    Note2Lbl = Note(TunFramPic,
                    "Click on piano keys to change the pitch for each step. Red is the playing key.", 8, 56);
    TunFramPic->PlaceChild(Note1Lbl, 8, 0);
    TunFramPic->PlaceChild(Note2Lbl, 8, 56);
    // A hidden canvas: PaintKeyboard puts the keys and the marker together here and copies the
    // finished picture into the frame.
    KeysPic = ui::Named(new PictureBox(this), "Keyboard of a step");
    KeysPic->setGeometry(0, 0, stepkeys::WIDTH, stepkeys::HEIGHT);
    KeysPic->hide();
    connect(TunFramPic, &PictureBox::MouseDown, this, &EditStarFrm::TunFramPic_MouseDown);
    // Both signals lead to the same handler, so the strip follows whichever of them the bar emits.
    connect(TunFramHScroll, &ClassicScrollBar::Change, this, &EditStarFrm::TunFramHScroll_Change);
    connect(TunFramHScroll, &ClassicScrollBar::Scroll, this, &EditStarFrm::TunFramHScroll_Change);
}

// Needs the frame and the scroll bar from CreateTuneFrame, because the bar is fitted to the
// frame's inner size. The pictures and key tables loaded here must be in place before the first
// DrawTuneFrame.
void EditStarFrm::Form_Load() {
    const int barHeight = TunFramHScroll->sizeHint().height();
    TunFramPic->PlaceChild(TunFramHScroll, 0, TunFramPic->ScaleHeight() - barHeight);
    TunFramHScroll->resize(TunFramPic->ScaleWidth(), barHeight);
    StpOnPic = ArtImage("StpOnPic");
    StpOffPic = ArtImage("StpOffPic");
    SourcePic = ArtImage("SourcePic");
    MaskPic = MaskOf(SourcePic);
    KeysClean = stepkeys::KeyPicture();
    KeysHitMap = stepkeys::KeyHitMap();
    KeyMark = stepkeys::InitKeyTables();
}

// Goes back to step 1 and fits the scroll range to the step count. ScrollUpdating silences the bar
// meanwhile, so the caller must redraw.
void EditStarFrm::SetupTuneScroll() {
    StepOriginX = FIRST_STEP_X;
    const int inner = TunFramPic->ScaleWidth();
    ScrollUpdating = true;
    TunFramHScroll->SetValue(1);
    // The range ends where the last step stands at about four fifths of the frame. With 32 steps
    // and an inner width of 600 it is 1120 - 480 = 640, which puts the end of the strip near x
    // 488. With 8 steps the result is -200, and the clamp raises it to 10.
    const double wanted = RoundHalfEven(EditedStar.NumberOfSteps * STEP_PITCH - 0.8 * inner);
    TunFramHScroll->SetMax(static_cast<int>(std::clamp(wanted, 10.0, double{ClassicScrollBar::MAX_VALUE})));
    TunFramHScroll->SetLargeChange(inner / 2);
    ScrollUpdating = false;
}

void EditStarFrm::TunFramHScroll_Change() {
    if (ScrollUpdating) return;
    // Scrolling right moves the origin left: value 100 gives -92, so step 4 is drawn at 105 - 92 =
    // 13.
    StepOriginX = FIRST_STEP_X - TunFramHScroll->Value();
    DrawTuneFrame();
}

// Repaints the whole strip from EditedStar. The grey fills come first because they also wipe what
// the previous scroll position left behind; the white channel, its edges and the steps go on top.
void EditStarFrm::DrawTuneFrame() {
    const int32_t steps = EditedStar.NumberOfSteps;
    const int left = StepOriginX - 2;
    // The channel reaches just past the outer buttons. With 8 steps and origin 8 it runs from 6 to
    // 287, while the last button covers 254 to 283.
    const int right = steps * STEP_PITCH + StepOriginX - 1;
    const int width = TunFramPic->ScaleWidth();
    const int textHeight = TunFramPic->TextHeight("0");
    TunFramPic->FillBox(0, 37, width, textHeight + 39, FRAME_GREY);
    TunFramPic->FillBox(0, 76, width, KEYS_BOTTOM, FRAME_GREY);
    TunFramPic->FillBox(0, 20, width, 41, FRAME_GREY);
    TunFramPic->FillBox(left, 22, right, 41, ui::WHITE);
    TunFramPic->Line(left, 22, right, 22, ui::BLACK);
    TunFramPic->Line(left, 22, left, 41, ui::BLACK);
    TunFramPic->Line(left, 41, right, 41, ui::WHITE);
    TunFramPic->Line(right, 22, right, 42, ui::WHITE);
    TunFramPic->Line(right + 8, 22, right + 8, 41, ui::DARK_GREY);
    TunFramPic->Line(right + 9, 22, right + 9, 41, ui::WHITE);
    TunFramPic->Line(right + 3, 24, right + 3, 39, ui::WHITE);
    TunFramPic->Line(right + 3, 24, right + 5, 24, ui::WHITE);
    TunFramPic->Line(right + 5, 24, right + 5, 39, ui::DARK_GREY);
    TunFramPic->Line(right + 3, 39, right + 6, 39, ui::DARK_GREY);
    TunFramPic->SetForeColor(ui::BLACK);
    // The second condition stops at the end of Steps when the star claims more steps than it
    // holds.
    for (int32_t s = 1; s <= steps && static_cast<size_t>(s) < EditedStar.Steps.size(); ++s) {
        const int x = (s - 1) * STEP_PITCH + StepOriginX;
        const bool on = EditedStar.Steps[s].OnPos == 1;
        TunFramPic->PaintPicture(on ? StpOnPic : StpOffPic, x + 1, 25, STEP_BUTTON_WIDTH, 15);
        TunFramPic->CurrentX = x;
        TunFramPic->CurrentY = 39;
        TunFramPic->Print(" " + QString::number(s));
        if (on) DrawStepKeys(s);
    }
    TunFramPic->Refresh();
}

// Draws one keyboard at the given place in the frame. A markedKey of 0, or one beyond the last
// key, gives the keys without a marker.
void EditStarFrm::PaintKeyboard(int32_t markedKey, int x, int y) {
    KeysPic->SetPicture(KeysClean);
    KeysPic->Cls();
    if (markedKey >= 1 && markedKey <= stepkeys::KEYS) {
        const int mx = KeyMark.X[markedKey];
        const int my = KeyMark.Y[markedKey];
        // And with the mask blackens the marker's shape and keeps the keys around it; Or then adds
        // the marker's colours, its black surroundings changing nothing. The two steps work only
        // in this order.
        KeysPic->PaintPicture(MaskPic, mx, my, MaskPic.width(), MaskPic.height(), 0, 0, -1, -1,
                              PictureBox::RasterOp::And);
        KeysPic->PaintPicture(SourcePic, mx, my, SourcePic.width(), SourcePic.height(), 0, 0, -1, -1,
                              PictureBox::RasterOp::Or);
    }
    TunFramPic->PaintPicture(KeysPic->Image(), x, y, stepkeys::WIDTH, stepkeys::HEIGHT);
}

void EditStarFrm::DrawStepKeys(int32_t step) {
    const int x = (step - 1) * STEP_PITCH + StepOriginX;
    // Pitches beyond the two octaves are kept as stored; the marker stops at the nearest end.
    const int32_t pitch = std::clamp(EditedStar.Steps[step].PitchShift, -12, 11);
    // The upper keyboard holds pitches 0 to 11 as keys 1 to 12, the lower one -12 to -1. Pitch 3
    // marks upper key 4 and pitch -1 marks lower key 12; the other keyboard gets 0 and stays
    // unmarked.
    PaintKeyboard(pitch >= 0 ? pitch + 1 : 0, x, UPPER_KEYS_Y);
    PaintKeyboard(pitch < 0 ? pitch + 13 : 0, x, LOWER_KEYS_Y);
}

// Finds the step from x and the band from y. A button press switches the step, a key press sets
// its pitch, and a press that hits neither ends without playing.
void EditStarFrm::TunFramPic_MouseDown(int Button, int, float X, float Y) {
    const Band band = BandAt(Y);
    // Measured from the origin, so scrolling drops out. Step 1 then answers to 1 through 29 and
    // step 2 to 36 through 64.
    const auto xr = static_cast<int32_t>(RoundHalfEven(X - StepOriginX));
    int32_t step = 0;
    for (int32_t s = 1; s <= EditedStar.NumberOfSteps && step == 0; ++s) {
        if ((s - 1) * STEP_PITCH < xr && xr < (s - 1) * STEP_PITCH + STEP_BUTTON_WIDTH) step = s;
    }
    if (Button != LEFT_BUTTON || step == 0 || band == NO_BAND ||
        static_cast<size_t>(step) >= EditedStar.Steps.size()) {
        return;
    }
    StarStep& current = EditedStar.Steps[step];
    if (band == STEP_BUTTONS) {
        current.OnPos = current.OnPos != 0 ? 0 : 1;
        StepChanged(step);
    } else {
        // A stored pitch outside -64 to 64 is left as it is: the keys do not replace it.
        if (current.PitchShift < MIN_PITCH || current.PitchShift > MAX_PITCH) return;
        const int top = band == UPPER_KEYS ? UPPER_KEYS_Y : LOWER_KEYS_Y;
        // The hit map has its own corner as zero, so the step's left edge and the keyboard's top
        // are subtracted first.
        const int32_t key =
            stepkeys::KeyAt(KeysHitMap, ui::RoundToPixel(X - ((step - 1) * STEP_PITCH + StepOriginX)),
                            ui::RoundToPixel(Y - top));
        if (key == 0) return;
        // The reverse of the numbering in DrawStepKeys: upper key 1 is pitch 0 and lower key 12 is
        // pitch -1. The two must change together.
        const int32_t pitch = band == UPPER_KEYS ? key - 1 : key - 13;
        // Pressing the key already set changes nothing and does not mark the star as changed, but
        // the star still plays.
        if (pitch != current.PitchShift) {
            current.PitchShift = pitch;
            StepChanged(step);
        }
    }
    PlayEditedStar(CHANGE_PLAY_DELAY);
}

// Every change to a single step goes through here. StepsChanged makes OK write the star file;
// clearing WaveReady for this step alone leaves the marks of the others standing.
void EditStarFrm::StepChanged(int32_t step) {
    StepsChanged = true;
    EditedStar.Steps[step].WaveReady = false;
    EditedStar.PreviewValid = false;
    DrawTuneFrame();
}

void EditStarFrm::StepNosCmb_Click() {
    // Ignores the selection made while the form is being filled, and an empty selection, which has
    // no count to read.
    if (FormFilling || StepNosCmb->currentIndex() < 0) return;
    const int32_t old = EditedStar.NumberOfSteps;
    const int32_t steps = StepNosCmb->currentData().toInt();
    EditedStar.NumberOfSteps = steps;
    // From 8 to 16 steps, steps 9 to 16 copy 1 to 8; on the way to 32, step 17 copies step 9,
    // itself a copy. Shortening drops the later steps for good, so lengthening again repeats what
    // is left.
    EditedStar.Steps.resize(static_cast<size_t>(steps) + 1);
    // A longer star repeats its old pattern.
    for (int32_t s = old + 1; s <= steps && old >= 1; ++s) EditedStar.Steps[s] = EditedStar.Steps[s - old];
    StepsChanged = true;
    EditedStar.PreviewValid = false;
    // The scroll range depends on the count, so it is worked out anew and the view returns to step
    // 1.
    SetupTuneScroll();
    DrawTuneFrame();
    PlayEditedStar(CHANGE_PLAY_DELAY);
}

void EditStarFrm::TestPlayBtn_Click() { PlayEditedStar(0); }

// Renders first when a change has cleared PreviewValid, with an empty path when no beat is named.
// If the render leaves the mark down, nothing is played. The Play button passes 0 and starts at
// once.
void EditStarFrm::PlayEditedStar(float delay) {
    if (!EditedStar.PreviewValid) {
        RenderStarPreview(EditedStar, BeatNameToUse.empty() ? std::string() : BeatWavePath(BeatNameToUse));
        if (!EditedStar.PreviewValid) return;
    }
    if (delay <= 0) {
        PlayWave(EditedStar.PreviewWave, "Playing Star", false);
    } else {
        PlayWaveDelayed(EditedStar.PreviewWave, delay, "Playing Star", false);
    }
}
