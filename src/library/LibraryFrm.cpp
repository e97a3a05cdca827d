/*
 * Gives the library windows their common frame: a picture grid over a LibraryModel, the chosen
 * item's labels, OK, Cancel, Play and Help, hover hints, and a simple and an advanced layout. A
 * Design supplies the texts and measures that differ between windows. The grid is made before
 * CreateControls, which connects and names its parts, and HoverWatch before the first AddHint.
 * Form_Load and Form_Unload carry the layout choice through the settings, and CloseLibrary is the
 * shared way out.
 */
#include "library/LibraryFrm.h"

#include <QPushButton>

#include "art/Artwork.h"
#include "core/Helpers.h"
#include "core/Settings.h"
#include "core/SongModel.h"
#include "kit/Accessible.h"
#include "kit/ClassicScrollBar.h"
#include "kit/FocusFrame.h"
#include "kit/HelpContext.h"
#include "kit/HoverWatch.h"
#include "kit/ImageBox.h"
#include "kit/Palette.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"
#include "kit/UiUnits.h"
#include "library/PictureGrid.h"
#include "librarymodel/LibraryModel.h"
#include "platform/TextRuntime.h"
#include "playback/PlayMod.h"
#include "services/Dialogs.h"

namespace {
constexpr uint32_t LABEL_TEXT = ui::NAVY;
constexpr uint32_t LABEL_BACK = ui::PALE_GREY;
// The client area in twips; the layouts set the outer width, which is the client's plus the frame.
constexpr int CLIENT_HEIGHT_TWIPS = 5745;
// At 15 twips per pixel the simple client is 524 - 6 = 518 pixels wide and the side buttons start
// at 520, so the narrower window alone keeps them out of sight. The advanced client is 616 wide
// and they end at 606.
constexpr int SIMPLE_WIDTH_TWIPS = 7860;
constexpr int ADVANCED_WIDTH_TWIPS = 9330;
constexpr int FRAME_WIDTH = 6;
constexpr int SIDE_LEFT_TWIPS = 7800;
constexpr int SIDE_WIDTH_TWIPS = 1290;
constexpr int SIDE_HEIGHT_TWIPS = 375;

int Px(int twips) { return twips / ui::TWIPS_PER_PIXEL; }

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// Free places for the little pictures: beside OK and Cancel, and down the advanced column.
const QPoint DECORATION_PLACES[] = {{372, 334}, {416, 330}, {462, 336}, {528, 232},
                                    {572, 250}, {530, 284}, {574, 300}, {552, 340}};
}  // namespace

LibraryFrm::LibraryFrm(Design design, LibraryModel& model, const PictureGridKind& kind, QWidget* parent)
    : ui::CancellableDialog(parent), design(std::move(design)), model(model) {
    // The constructor's parameter hides the member of the same name and has been moved from, so
    // the body must read this->design.
    ui::SetUpModalDialog(*this, this->design.Caption);
    Grid = new PictureGrid(this, model, kind);
    CreateControls();
    // The grid reports its note as a signal, and the label shows it. NoteLbl exists only after
    // CreateControls.
    connect(Grid, &PictureGrid::NoteChanged, NoteLbl, &SkinLabel::SetCaption);
    hints = new HoverWatch([this](QWidget* control) { Control_MouseMove(control); }, this);
    AddHint(this, "");
    AddHint(Label1, "");
    AddHint(NoteLbl, "");
    AddHint(CancelBtn, "");
    for (ImageBox* image : Image1) AddHint(image, "");
    AddHint(AdvBtn[0], "Make is simple button, Click on it");
    AddHint(AdvBtn[1], "Advanced button, use it if you are expert");
    AddHint(HelpBtn, "Help button, click on it to see help");
    ui::SetHelpContextID(this, this->design.HelpTopic);
    ui::BindHelpKey(this, ShowHelpTopic);
}

void LibraryFrm::CreateControls() {
    HelpBtn = ui::Named(new PictureButton(QString(), this), "Help");
    HelpBtn->setGeometry(TwipsRect(6240, 0, 1215, 585));
    HelpBtn->SetPicture(ArtImage("HelpBtn"));
    connect(HelpBtn, &PictureButton::clicked, this, &LibraryFrm::HelpBtn_Click);

    const QString advCaptions[] = {"Make it simple and easy", "Advanced..."};
    const int advWidths[] = {2850, 1410};
    // A button's index is the mode it switches to: button 0 leads to the simple layout, button 1
    // to the advanced one.
    for (int i = 0; i < 2; ++i) {
        AdvBtn[i] = ui::Named(new QPushButton(advCaptions[i], this), advCaptions[i]);
        // A size smaller than the design's 12 points: its wider stand-in font would not fit the buttons.
        AdvBtn[i]->setFont(ui::KitFont(ui::SANS_SERIF_FAMILY, 11.25));
        AdvBtn[i]->setGeometry(ui::RoomForCaption(TwipsRect(6240, 660, advWidths[i], 435),
                                                  AdvBtn[i]->fontMetrics(), advCaptions[i]));
        connect(AdvBtn[i], &QPushButton::clicked, this, [this, i] { AdvBtn_Click(i); });
    }

    // Its click is not connected here; what Play does is left to the window built on this one.
    TestPlayBtn = new PictureButton("Play", this);
    TestPlayBtn->setGeometry(TwipsRect(120, 4800, 930, 885));
    TestPlayBtn->SetPicture(ArtImage("PlayPic"));
    TestPlayBtn->setFont(ui::KitFont(ui::COMIC_FAMILY, 9.75));
    TestPlayBtn->setToolTip("Play");

    OkBtn = ui::AnswerButton(this, "OK", ui::KitFont(ui::COMIC_FAMILY, 14.25));
    CancelBtn = ui::AnswerButton(this, "Cancel", ui::KitFont(ui::COMIC_FAMILY, 14.25));
    OkBtn->setGeometry(TwipsRect(2040, design.OkTopTwips, 1575, design.OkHeightTwips));
    CancelBtn->setGeometry(TwipsRect(3840, design.OkTopTwips, 1575, design.OkHeightTwips));
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, &LibraryFrm::OkBtn_Click);
    // Choosing an item in the grid counts as OK. The handler is virtual, so both connections reach
    // the derived window's version.
    connect(Grid, &PictureGrid::ItemChosen, this, &LibraryFrm::OkBtn_Click);
    connect(CancelBtn, &QPushButton::clicked, this, &LibraryFrm::CancelBtn_Click);

    Label1 = new SkinLabel(design.ChosenCaption, this);
    Label1->setGeometry(TwipsRect(60, 60, design.LabelWidthTwips, 345));
    NoteLbl = new SkinLabel(design.NoteCaption, this);
    NoteLbl->setGeometry(TwipsRect(60, 780, design.NoteWidthTwips, 345));
    for (SkinLabel* label : {Label1, NoteLbl}) {
        label->setFont(ui::KitFont(ui::COMIC_FAMILY, 12));
        label->SetForeColor(LABEL_TEXT);
        label->SetBackColor(LABEL_BACK);
    }
    ui::Named(Grid->ShowAllPic, "Pictures to choose from");
    ui::Named(Grid->ChoosenPic, "Chosen picture");
    ui::Named(Grid->NmLbl, "Chosen name");
    ui::Named(Grid->VScroll1, "Scroll the pictures");
    PlaceDecorations();
}

void LibraryFrm::PlaceDecorations() {
    // The Design may ask for at most eight pictures, the number of places in the table; the index
    // is not checked.
    for (int i = 0; i < design.Decorations; ++i) {
        auto* image = ui::Named(new ImageBox(this), "Decoration");
        image->SetPicture(ArtImage("LibraryImage1", i));
        image->move(DECORATION_PLACES[i]);
        Image1.push_back(image);
    }
}

QPushButton* LibraryFrm::SideButton(const QString& caption, const QString& tip, int topTwips) {
    auto* button = ui::Named(new QPushButton(caption, this), caption);
    button->setGeometry(TwipsRect(SIDE_LEFT_TWIPS, topTwips, SIDE_WIDTH_TWIPS, SIDE_HEIGHT_TWIPS));
    button->setFont(ui::KitFont(ui::SANS_SERIF_FAMILY, 9.75));
    button->setToolTip(tip);
    return button;
}

// Registers the control and its text together, so a control added this way always has a row. An
// empty text clears the hint on hover.
void LibraryFrm::AddHint(QWidget* control, const char* text) {
    hintTable.emplace_back(control, text);
    hints->Watch(control);
}

// The first row for the control wins. A control without a row leaves the current hint standing.
void LibraryFrm::Control_MouseMove(QWidget* control) {
    for (const auto& [watched, text] : hintTable) {
        if (watched == control) {
            ShowHint(text);
            return;
        }
    }
}

void LibraryFrm::Form_Load() {
    // A window whose layout was never saved opens in the simple one, because the default is "0".
    SetAdvancedMode(static_cast<int>(Val(ReadSetting(design.Section, "Advanced", "0"))));
}

void LibraryFrm::FitWidth(int clientWidth) { setFixedSize(clientWidth, Px(CLIENT_HEIGHT_TWIPS)); }

// Anything other than 1 becomes 0, so a strange stored value also gives the simple layout. Only
// the button leading to the other layout stays visible.
void LibraryFrm::SetAdvancedMode(int mode) {
    AdvancedMode = mode == 1 ? 1 : 0;
    FitWidth(Px(AdvancedMode == 1 ? ADVANCED_WIDTH_TWIPS : SIMPLE_WIDTH_TWIPS) - FRAME_WIDTH);
    AdvBtn[0]->setVisible(AdvancedMode == 1);
    AdvBtn[1]->setVisible(AdvancedMode != 1);
}

void LibraryFrm::AdvBtn_Click(int Index) { SetAdvancedMode(Index); }

void LibraryFrm::HelpBtn_Click() {
    ui::SetHelpContextID(HelpBtn, design.HelpTopic);
    HelpBtn->setFocus();
    ShowHelpTopic(ui::HelpContextOf(HelpBtn));
}

void LibraryFrm::Form_Unload() { WriteSetting(design.Section, "Advanced", AdvancedMode == 1 ? "1" : "0"); }

// Tracks count from 1, so Tracks needs one entry more than the highest track: track 8 passes with
// nine entries but not with eight, whatever NumTracks says.
bool LibraryFrm::IsSongTrack(int32_t track) {
    return track >= 1 && track <= CurrentSong.NumTracks &&
           static_cast<size_t>(track) < CurrentSong.Tracks.size();
}

// The hint stays up while the message box is open and is cleared once the user has answered.
void LibraryFrm::Explain(const char* hint, const std::string& message) {
    ShowHint(hint);
    services::MsgBox(message);
    ShowHint("");
}

// Stops the sound before hiding, so nothing plays on after the window has gone. SelIndex is reset
// here, so an OK handler must take the chosen item before it calls this. Cancel passes false and
// leaves the saved sort order as it was.
void LibraryFrm::CloseLibrary(bool keepOrder) {
    PlayDllCls->StopPlay();
    if (keepOrder) model.SaveSortOrder();
    model.SelIndex = 0;
    ShowHint("");
    HideWindow();
}

void LibraryFrm::CancelBtn_Click() { CloseLibrary(false); }
