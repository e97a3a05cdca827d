/*
 * A modal editor for one recorded track of the current song. UpdateFormWithCurrentTrack loads the
 * track's sound into EditWave, the form's own working wave; the scissors and volume buttons change
 * that wave, then redraw and play it. Only OK writes it to the track, so Cancel needs no undoing.
 * The constructor builds an editor with no track loaded, so UpdateFormWithCurrentTrack has to come
 * before any editing. UpdatePlayPointer places the pointer through the same EditView that the
 * drawing uses.
 */
#include "recording/RecdEditFrm.h"

#include <QPushButton>
#include <utility>

#include "art/Artwork.h"
#include "core/Helpers.h"
#include "core/SongModel.h"
#include "kit/Accessible.h"
#include "kit/HelpContext.h"
#include "kit/HoverWatch.h"
#include "kit/ImageBox.h"
#include "kit/ModalDialog.h"
#include "kit/Palette.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/ShapeBox.h"
#include "kit/SkinLabel.h"
#include "kit/UiUnits.h"
#include "platform/TextRuntime.h"
#include "playback/PlayMod.h"
#include "recording/PictureWaveSurface.h"
#include "sound/WaveEdits.h"

namespace {

constexpr int CLIENT_WIDTH = 446;
constexpr int CLIENT_HEIGHT = 234;
constexpr int32_t HELP_TOPIC = 630;
constexpr uint32_t LABEL_BACK = ui::PALE_GREY;
constexpr uint32_t LABEL_TEXT = ui::NAVY;
constexpr int32_t PLAY_KIND_RECORDING = 2;
// The two factors are inverses, 1.25 * 0.8 = 1, so one step up and one step down cancel out as
// factors.
constexpr float LOUDER = 1.25f;
constexpr float SOFTER = 0.8f;
// The scissors stand on the middle line, this far into the waveform from either side.
constexpr double CUT_MARGIN = 0.05;
// Any negative position makes MovePlayPointer hide the pointer.
constexpr int OUT_OF_SIGHT = -2;

// The recorded track of that number, or nullptr when there is none or it holds no recording.
TrackInfo* RecordingTrack(int32_t trackNo) {
    if (trackNo < 1 || trackNo > CurrentSong.NumTracks) return nullptr;
    // Tracks is indexed by the track number itself, which starts at 1, so track 3 needs at least
    // four elements. The count in NumTracks is not relied on alone.
    if (static_cast<std::size_t>(trackNo) >= CurrentSong.Tracks.size()) return nullptr;
    TrackInfo& track = CurrentSong.Tracks[static_cast<std::size_t>(trackNo)];
    return track.Kind == TRACK_RECORDED && track.Beat.Loaded ? &track : nullptr;
}

SkinLabel* Caption(QWidget* parent, const QString& text, QRect place) {
    auto* label = new SkinLabel(text, parent);
    label->setFont(ui::KitFont(ui::COMIC_FAMILY, 12));
    label->SetBackColor(LABEL_BACK);
    label->SetForeColor(LABEL_TEXT);
    label->setGeometry(place);
    return label;
}

PictureButton* ArtButton(QWidget* parent, const QImage& picture, const QString& caption, const QString& tip,
                         QRect place) {
    auto* button = ui::Named(new PictureButton(caption, parent), tip);
    button->SetPicture(picture);
    button->setFont(ui::KitFont(ui::COMIC_FAMILY, 9.75));
    button->setToolTip(tip);
    button->setGeometry(place);
    return button;
}

QPushButton* TextButton(QWidget* parent, const QString& caption, QRect place) {
    auto* button = ui::Named(new QPushButton(caption, parent), caption);
    button->setFont(ui::KitFont(ui::COMIC_FAMILY, 14.25));
    button->setGeometry(place);
    return button;
}

ImageBox* ImageControl(QWidget* parent, const QImage& picture, const QString& name) {
    auto* image = ui::Named(new ImageBox(parent), name);
    image->SetPicture(picture);
    return image;
}

}  // namespace

// The order matters: the handlers, the hints and Form_Load all use the controls that
// CreateControls makes.
RecdEditFrm::RecdEditFrm(QWidget* parent) : QDialog(parent) {
    ui::SetUpModalDialog(*this, " Recorded sound Editor:");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    ui::SetHelpContextID(this, HELP_TOPIC);
    ui::BindHelpKey(this, ShowHelpTopic);
    CreateControls();
    ConnectHandlers();
    WatchHints();
    Form_Load();
}

void RecdEditFrm::CreateControls() {
    Label1[1] = Caption(this, " Recorded sound (Waveform display):", QRect(8, 4, 274, 23));
    Label1[0] = Caption(this, "Volume", QRect(392, 27, 50, 23));
    Label1[2] = Caption(this, "Cut the silence or unwanted part with scissors ", QRect(8, 144, 340, 23));

    WavePic = ui::Named(new PictureBox(this), "Your recorded sound");
    WavePic->SetBorder(true);
    WavePic->setGeometry(8, 28, 377, 117);
    WavePic->SetSize(377, 117);
    for (std::size_t i = 0; i < CutImg.size(); ++i) {
        // The scissors are children of the picture, so they are placed in its coordinates. Index 0
        // cuts at the start and index 1 at the end; CutImg_Click goes by that index.
        CutImg[i] = ImageControl(WavePic, ArtImage("CutImg"), i == 0 ? "Cut at the start" : "Cut at the end");
        CutImg[i]->setToolTip("Cut Here");
        CutImg[i]->setCursor(Qt::PointingHandCursor);
    }
    // A separate control over the picture, so moving it does not require the waveform to be drawn
    // again.
    PlayPointerShp = ui::Named(new ShapeBox(WavePic), "Play pointer");

    // Index 0 raises the volume and index 1 lowers it, as VolUpDnBtn_Click expects.
    VolUpDnBtn[0] =
        ArtButton(this, ArtImage("VolUpDnBtn", 0), QString(), "Increase Volume", QRect(392, 50, 33, 45));
    VolUpDnBtn[1] =
        ArtButton(this, ArtImage("VolUpDnBtn", 1), QString(), "Decrease Volume", QRect(392, 96, 33, 45));
    TestPlayBtn = ArtButton(this, ArtImage("TestPlayBtn"), "Play", "Play", QRect(8, 172, 62, 59));

    Image1[0] = ImageControl(this, ArtImage("RecdEditImage1", 0), "Decoration");
    Image1[0]->move(80, 180);
    Image1[1] = ImageControl(this, ArtImage("RecdEditImage1", 1), "Decoration");
    Image1[1]->move(360, 148);

    OkBtn = TextButton(this, "OK", QRect(128, 180, 105, 37));
    // The default button is also pressed by the Enter key.
    OkBtn->setDefault(true);
    CancelBtn = TextButton(this, "Cancel", QRect(248, 180, 105, 37));
}

void RecdEditFrm::ConnectHandlers() {
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value, since the handler runs long after the loop has ended.
        connect(CutImg[static_cast<std::size_t>(i)], &ImageBox::Click, this, [this, i] { CutImg_Click(i); });
        connect(VolUpDnBtn[static_cast<std::size_t>(i)], &PictureButton::clicked, this,
                [this, i] { VolUpDnBtn_Click(i); });
    }
    connect(TestPlayBtn, &PictureButton::clicked, this, &RecdEditFrm::TestPlayBtn_Click);
    connect(OkBtn, &QPushButton::clicked, this, &RecdEditFrm::OkBtn_Click);
    connect(CancelBtn, &QPushButton::clicked, this, &RecdEditFrm::CancelBtn_Click);
}

void RecdEditFrm::WatchHints() {
    hints = new HoverWatch([this](QWidget* control) { Control_MouseMove(control); }, this);
    // The casts give the braced list one element type, without which the loop would not compile.
    for (QWidget* control :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(WavePic), static_cast<QWidget*>(TestPlayBtn),
          static_cast<QWidget*>(OkBtn), static_cast<QWidget*>(CancelBtn)}) {
        hints->Watch(control);
    }
    for (QWidget* control : Label1) hints->Watch(control);
    for (QWidget* control : CutImg) hints->Watch(control);
    for (QWidget* control : VolUpDnBtn) hints->Watch(control);
    for (QWidget* control : Image1) hints->Watch(control);
}

// Three outcomes: a control with a text shows it, one listed with a null text leaves the hint line
// alone, and one not in the table clears it. A newly watched control therefore clears the line
// until it gets an entry.
void RecdEditFrm::Control_MouseMove(QWidget* control) {
    const std::pair<const QWidget*, const char*> hintTable[] = {
        {CutImg[0], "Use this scissor to cut some part at the start"},
        {CutImg[1], "Use this scissor to cut some part at the end"},
        {VolUpDnBtn[0], "Use this up arrow to increase the volume"},
        {VolUpDnBtn[1], "Use this down arrow to reduce the volume"},
        {TestPlayBtn, "Play button, click on it to play this recording"},
        {WavePic, "Your recorded sound looks like this"},
        // OK and Cancel leave the hint line as it was.
        {OkBtn, nullptr},
        {CancelBtn, nullptr},
    };
    for (const auto& [watched, text] : hintTable) {
        if (watched != control) continue;
        if (text != nullptr) ShowHint(text);
        return;
    }
    // The background, the captions and the decorations clear the hint line.
    ShowHint("");
}

void RecdEditFrm::Form_Load() {
    PlayPointerShp->SetBorder(static_cast<uint32_t>(PlayPosIndiColor), 1);
    // One pixel wide and as tall as the inside of the picture.
    PlayPointerShp->resize(1, WavePic->ScaleHeight());
    MovePlayPointer(OUT_OF_SIGHT);
    WavePic->SetBackColor(static_cast<uint32_t>(NormalBackColor));
    WavePic->Cls();
    const double width = WavePic->ScaleWidth();
    const double middle = WavePic->ScaleHeight() / 2.0;
    for (std::size_t i = 0; i < CutImg.size(); ++i) {
        // The middles of the scissors stand at 5% and 95% of the inner width: in a picture 400
        // pixels wide at 20 and 380, so an image 16 wide has its left edge at 12 or 372.
        const double at = i == 0 ? CUT_MARGIN : 1 - CUT_MARGIN;
        WavePic->PlaceChild(CutImg[i], ui::RoundToPixel(width * at - CutImg[i]->width() / 2.0),
                            ui::RoundToPixel(middle - CutImg[i]->height() / 2.0));
    }
}

// Starts a fresh editing session, clearing what an earlier one left in the view and the flags. A
// number without a recording gives an empty wave instead of an error, and OK then finds no track
// to write to.
void RecdEditFrm::UpdateFormWithCurrentTrack(const int32_t& NewTrack) {
    EditView.ViewStart = 1;
    EditView.ViewLength = 0;
    CurTrackNo = NewTrack;
    EditModified = false;
    OKClicked = false;
    const TrackInfo* track = RecordingTrack(NewTrack);
    EditWave = track != nullptr ? *track->Beat.Wave : EmptyWave();
    MovePlayPointer(OUT_OF_SIGHT);
    DrawEditWave();
}

void RecdEditFrm::UpdatePlayPointer() {
    // Sound of another kind may be playing, and its position means nothing on this waveform.
    if (PlayStatus == 0 || PlayKind != PLAY_KIND_RECORDING) {
        MovePlayPointer(OUT_OF_SIGHT);
        return;
    }
    // Sample positions are counted from ViewStart and scaled to pixels. With ViewStart 1 and
    // XScale 0.5, position 4 gives 1.5, which rounds to pixel 2; position 2 gives 0.5, which
    // rounds to the even 0 and is hidden by the next line.
    const double x = RoundHalfEven((static_cast<double>(PlayPos) - EditView.ViewStart) * EditView.XScale);
    MovePlayPointer(x < 1 || x >= WavePic->ScaleWidth() ? OUT_OF_SIGHT : static_cast<int>(x));
}

void RecdEditFrm::CutImg_Click(int Index) {
    // A wave this short is left as it is: no cut, no playing, and the form is not marked as
    // modified.
    if (EditWave.Length < SHORTEST_CUT) return;
    PlayDllCls->StopPlay();
    // The wave is moved out and replaced by the result, so nothing may read EditWave in between.
    // Each click works on the result of the one before.
    EditWave = CutFivePercent(std::move(EditWave), Index == 0);
    EditModified = true;
    DrawEditWave();
    PlayEditWave();
}

void RecdEditFrm::VolUpDnBtn_Click(int Index) {
    // An empty wave has no samples to scale.
    if (EditWave.Length < 1) return;
    // The new sound replaces the one playing, so nothing is stopped first.
    EditWave = ChangeLevel(std::move(EditWave), Index == 0 ? LOUDER : SOFTER);
    EditModified = true;
    DrawEditWave();
    PlayEditWave();
}

void RecdEditFrm::TestPlayBtn_Click() { PlayEditWave(); }

// The track is looked up again by number instead of through a kept pointer, which could dangle if
// the track list changed. If it no longer holds a recording, the dialog still closes as accepted
// but nothing is written.
void RecdEditFrm::OkBtn_Click() {
    OKClicked = true;
    TrackInfo* track = RecordingTrack(CurTrackNo);
    // Pressing OK without an edit leaves the song unmodified and its rendered sound valid.
    if (track != nullptr && EditModified) {
        track->Beat.Wave = EditWave;
        // The rendered track and the song's wave were made from the old sound, so both are marked
        // invalid; otherwise they would still pass for current.
        track->RenderedValid = false;
        CurrentSong.SongWaveValid = false;
        SongModified = true;
    }
    ShowHint("");
    accept();
}

void RecdEditFrm::CancelBtn_Click() { reject(); }

// QDialog also calls this for the Escape key, so the clean-up stands here and not in
// CancelBtn_Click, and both ways out leave the same state.
void RecdEditFrm::reject() {
    ShowHint("");
    OKClicked = false;
    QDialog::reject();
}

void RecdEditFrm::DrawEditWave() {
    // The surface only refers to the picture box, so a temporary one for each drawing is enough.
    PictureWaveSurface surface(*WavePic);
    DrawWaveForm(surface, EditWave, EditView);
}

// The kind passed here is what UpdatePlayPointer checks to know that this recording is playing.
void RecdEditFrm::PlayEditWave() { PlayRecorded(EditWave, PLAY_KIND_RECORDING, false); }

void RecdEditFrm::MovePlayPointer(int left) {
    // Controls inside the picture are not clipped to its frame, so out of sight means hidden.
    WavePic->PlaceChild(PlayPointerShp, left, 0);
    PlayPointerShp->setVisible(left >= 0);
}
