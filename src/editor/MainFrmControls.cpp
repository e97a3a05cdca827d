/*
 * Builds the widget tree of the main window and loads the pictures that later drawing needs. Small
 * helpers make one control each, give it colours, font, picture and accessible name, and the
 * member functions keep the returned pointers in the window's fields, while Qt's parent links own
 * the widgets. CreateFramePieces has to come before the grid, status and tool bar functions,
 * because these put their controls into the boxes it makes. LoadHolders touches no control and
 * only fills image fields and the window icon. No signal is connected here, and several controls
 * get just a size, so their place must be set elsewhere.
 */
#include <QSlider>

#include "art/Artwork.h"
#include "editor/MainFrm.h"
#include "kit/Accessible.h"
#include "kit/Palette.h"
#include "kit/Pointers.h"
#include "kit/UiUnits.h"

// Creation of the window's controls at their design places and sizes, in pixels. Windowless
// decorations and labels are made before the buttons of the same parent so the buttons stay on top.

namespace {

using namespace ui;

constexpr uint32_t HEAD_BACK = LAVENDER;
constexpr uint32_t HINT_RED = BRICK_RED;
// Must not exceed the length of the TrackDrawnPic array, which is 11: LoadHolders writes indices 0
// to 10 without a bounds check.
constexpr int MUSIC_RUN_PICTURES = 11;
// The smallest size a text of the window may shrink to and stay easy to read.
constexpr int SMALLEST_TEXT_PIXELS = 11;
// Pixels kept free between the end of the title or author text and the Change button.
constexpr int TEXT_GAP = 2;

const QString COMIC = COMIC_FAMILY;

// The colour and size are in place before Cls runs. No position is set, so a new box sits at 0, 0
// of its parent until it is moved.
PictureBox* Box(QWidget* parent, int width, int height, uint32_t back, const QString& name) {
    auto* box = Named(new PictureBox(parent), name);
    box->SetBackColor(back);
    box->SetSize(width, height);
    box->Cls();
    return box;
}

// Starts with auto-size on. A caller that needs a fixed rectangle or right alignment has to switch
// it off, as the status, sound and tempo labels do.
SkinLabel* Label(QWidget* parent, const QString& caption, const QFont& font, uint32_t fore) {
    auto* label = new SkinLabel(caption, parent);
    label->setFont(font);
    label->SetForeColor(fore);
    label->SetAutoSize(true);
    return label;
}

// A button without a caption is named by what it does.
PictureButton* Button(QWidget* parent, const QString& art, const QString& caption, QRect place,
                      const QString& name = QString()) {
    auto* button = new PictureButton(caption, parent);
    // Callers pass a name just for buttons without a caption; a captioned one such as "Play All"
    // leaves it empty and no accessible name is set.
    if (!name.isEmpty()) button->setAccessibleName(name);
    if (!art.isEmpty()) button->SetPicture(ArtImage(art));
    // A default that the two add buttons replace with their own font after this returns.
    button->setFont(KitFont(COMIC, 9.75));
    button->setGeometry(place);
    return button;
}

ImageBox* Image(QWidget* parent, const QImage& picture, int x, int y, const QString& name) {
    auto* image = Named(new ImageBox(parent), name);
    image->SetPicture(picture);
    image->move(x, y);
    return image;
}

// The beat, star and play buttons get their pictures when shown; the others keep a design picture.
PictureButton* HiddenTrackButton(PictureBox* strip, int width, int height, uint32_t back, const QString& tip,
                                 const QString& art = QString()) {
    // The tip text doubles as accessible name, since these buttons have no caption that could tell
    // what they do.
    auto* button = Named(new PictureButton(QString(), strip), tip);
    if (!art.isEmpty()) button->SetPicture(ArtImage(art));
    button->resize(width, height);
    button->SetBackColor(back);
    button->setToolTip(tip);
    // Qt shows child widgets together with their parent unless they were hidden explicitly, so
    // without this the buttons would appear as soon as the window opens.
    button->hide();
    return button;
}

// Gives a size but no position; all three heads start at 0, 0 of the strip.
SkinLabel* ColumnHead(PictureBox* strip, const QString& caption, const QString& tip) {
    auto* head = new SkinLabel(caption, strip);
    head->resize(35, 20);
    head->SetBackColor(HEAD_BACK);
    head->SetForeColor(MainFrm::HEAD_TEXT);
    head->setAlignment(Qt::AlignCenter);
    head->setToolTip(tip);
    return head;
}

}  // namespace

// The direct children of the window get a size only. The ones moved here are placed inside their
// own box, such as the close picture at 48, 8 within its corner.
void MainFrm::CreateFramePieces() {
    Corner1Pic = Box(this, 49, 49, LIGHT_YELLOW, "Menu corner");
    CornerPCImg = Image(Corner1Pic, ArtImage("CornerPCImg"), 6, 6, "Menu");
    CornerPCImg->setToolTip("Menu");
    CornerPCImg->setCursor(Qt::PointingHandCursor);
    MainTitlePic = Box(this, 447, 49, LIGHT_YELLOW, "Title bar");
    MainTitleImb = Image(MainTitlePic, ArtImage("MainTitleImb"), 0, 0, "Program title");
    Corner2Pic = Box(this, 89, 49, LIGHT_YELLOW, "Close corner");
    CloseImg = Image(Corner2Pic, ArtImage("CloseImg"), 48, 8, "Close");
    CloseImg->setToolTip("Close");
    CloseImg->setCursor(Qt::PointingHandCursor);
    ControlFramePic = Box(this, 1300, 116, LIGHT_GREY, "Tool bar");
    ControlFramePic->SetPicture(ArtImage("ControlFramePic"));
    TrackTitlePic = Named(new PictureBox(this), "Track titles");
    TrackTitlePic->SetBorder(true);
    TrackTitlePic->SetBackColor(DARK_GREY);
    TrackTitlePic->SetForeColor(BLUE);
    TrackTitlePic->setFont(KitFont(COMIC, 8.25, true));
    TrackTitlePic->SetSize(155, 300);
    TrackFramePic = Box(this, 400, 300, LIGHT_GREY, "Track frame");
    // A child of TrackFramePic, so its coordinates count from the frame's corner and whatever
    // reaches beyond the frame is clipped.
    TrackPic = Box(TrackFramePic, 400, 300, LIGHT_GREY, "Tracks");
    // The grid ignores keys, so it is where the focus rests when no button was chosen with the keyboard.
    TrackPic->setFocusPolicy(Qt::ClickFocus);
    TrackVScroll = Named(new ClassicScrollBar(Qt::Vertical, this), "Scroll the tracks up and down");
    TrackVScroll->resize(33, 300);
    TrackHScroll = Named(new ClassicScrollBar(Qt::Horizontal, this), "Scroll the tracks left and right");
    TrackHScroll->resize(400, 29);
    // Both bars count from 1, not 0. The value is set last, when the range 1 to 100 already holds
    // it; a page step from there would lead to 21.
    for (ClassicScrollBar* bar : {TrackVScroll, TrackHScroll}) {
        bar->SetMin(1);
        bar->SetMax(100);
        bar->SetSmallChange(1);
        bar->SetLargeChange(20);
        bar->SetValue(1);
    }
    Corner3Pic = Box(this, 137, 49, LIGHT_GREEN, "Sound status corner");
    StatusFramePic = Box(this, 400, 49, WHITE, "Hints");
    Corner4Pic = Box(this, 49, 49, LIGHT_GREEN, "Cell corner");
    HelpFramePic = Box(this, 245, 429, PINK, "Help topics");
    Label6 = Label(HelpFramePic, "- Choose a help topic -", KitFont(COMIC, 12), HEAD_TEXT);
    Label6->move(8, 4);
    HelpFramePic->hide();
}

// Needs TrackPic and TrackTitlePic to exist. Within each parent a later sibling lies above an
// earlier one, so the cell outline is drawn over the play markers.
void MainFrm::CreateGridControls() {
    Label2 = new SkinLabel(
        " Use the paint brush to draw on these tracks, and you can use the eraser to erase them.", TrackPic);
    // The grid's width is read once, 400 at this point if nothing resized it. No layout ties the
    // two together, so a later change of the grid's width has to be passed on to this label.
    Label2->setGeometry(0, 0, TrackPic->width(), 18);
    Label2->SetBackColor(HEAD_BACK);
    Label2->SetForeColor(HEAD_TEXT);
    Label2->setFont(KitFont(COMIC, 9.75));
    // The grid is narrower than the line at the window's least size.
    Label2->SetShrinkToFit(SMALLEST_TEXT_PIXELS);
    Label2->setToolTip("Click on the play button below this");
    for (std::size_t i = 0; i < PlayPosImg.size(); ++i) {
        PlayPosImg[i] = Named(new ImageBox(TrackPic), "Play position");
        PlayPosImg[i]->SetStretch(true);
        PlayPosImg[i]->SetPicture(ArtImage("PlayPosImg", static_cast<int>(i)));
        // The markers lie over the cells. Without this they would take the clicks and moves that
        // TrackPic needs for painting.
        PlayPosImg[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    TrackLocatShp = Named(new ShapeBox(TrackPic), "Cell under the pointer");
    TrackLocatShp->SetBorder(YELLOW, 3);

    BeatTitleLbl = ColumnHead(TrackTitlePic, "Beat", "Click on the beat button below this");
    StarTitleLbl = ColumnHead(TrackTitlePic, "Star", "Click on the star button below this");
    PlayTitleLbl = ColumnHead(TrackTitlePic, "Play", "Click on the play button below this");
    SelBeatBtn = HiddenTrackButton(TrackTitlePic, 38, 38, LIGHT_YELLOW, "Beat Button");
    SelStarBtn = HiddenTrackButton(TrackTitlePic, 38, 38, LIGHT_YELLOW, "Star Button");
    // At 78 pixels it is as wide as two 38 pixel buttons with a gap of 2.
    SelRecdBtn = HiddenTrackButton(TrackTitlePic, 78, 38, LIGHT_YELLOW, "Recording ready", "RecordButtonPic");
    TrackDeleteBtn = HiddenTrackButton(TrackTitlePic, 20, 20, PALE_GREY, "Delete button", "DeletePic");
    PlayOneBtn = HiddenTrackButton(TrackTitlePic, 38, 38, LIGHT_YELLOW, "Play One Button");
    // Unlike the hover buttons, the two add buttons are not hidden. Both rectangles start at 0, 0
    // and really give just the size 68 by 38, so the buttons overlap until they are placed.
    TrackAddRecBtn =
        Button(TrackTitlePic, "TrackAddRecBtn", QString(), QRect(0, 0, 68, 38), "Add recording track");
    TrackAddRecBtn->setFont(KitFont(ARIAL_FAMILY, 8.25, true));
    TrackAddRecBtn->setToolTip("Add Recording Button");
    TrackAddBtn = Button(TrackTitlePic, "TrackAddBtn", QString(), QRect(0, 0, 68, 38), "Add track");
    TrackAddBtn->setFont(KitFont(ARIAL_FAMILY, 8.25, true));
    TrackAddBtn->setToolTip("Add Button");
    // Not enabled here, unlike the preview timer below. Once running, 40 ms allows at most 25
    // marker updates a second.
    PlayPosTimer = new Timer(this);
    PlayPosTimer->SetInterval(40);
    TrackTitlePlayTimer = new Timer(this);
    TrackTitlePlayTimer->SetInterval(FIRST_PREVIEW_TICK_MS);
    TrackTitlePlayTimer->SetEnabled(true);
}

void MainFrm::CreateStatusControls() {
    StatusLbl = Label(StatusFramePic, "Move the mouse over any button to read help clue here.",
                      KitFont(SANS_SERIF_FAMILY, 12, true), HINT_RED);
    // Auto-size goes off so that the strip, not the text, decides the label's width; word wrap
    // needs such a fixed width to break against. The geometry itself is not set here.
    StatusLbl->SetAutoSize(false);
    // A long hint takes a second line rather than being cut where the strip ends.
    StatusLbl->setWordWrap(true);
    StatusLbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // As large as the initial hint strip and made after the hint label, so while shown it covers
    // the hint, and hiding it brings the hint back. Its label is a child and appears and vanishes
    // with it.
    ProgressPic = Box(StatusFramePic, 400, 49, HINT_RED, "Working");
    ProgressLbl = Label(ProgressPic, "Please wait, Now working...", KitFont(COMIC, 18, true), WHITE);
    ProgressPic->hide();
    Label5 = Label(Corner3Pic, "Sound Play Status:", KitFont(COMIC, 9.75), HEAD_TEXT);
    Label5->move(0, 0);
    SoundStatusLbl = Label(Corner3Pic, "Sound Status:", KitFont(COMIC, 12), HEAD_TEXT);
    // Right alignment needs a fixed box: with x 2 and width 132 the text ends at 134, 3 pixels
    // before the edge of the 137 pixel corner, however long it is.
    SoundStatusLbl->SetAutoSize(false);
    SoundStatusLbl->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The right edge stays where the design puts it; the corner's free width to the left takes the
    // longer play captions of the fonts here, and a smaller size the longest track numbers.
    SoundStatusLbl->setGeometry(2, 20, 132, 26);
    SoundStatusLbl->SetShrinkToFit(SMALLEST_TEXT_PIXELS);
    TrackMouPosLbl = Label(Corner4Pic, " 00", KitFont(COMIC, 12), HEAD_TEXT);
    // The visible text is a bare number, so the name says what it counts.
    TrackMouPosLbl->setAccessibleName("Cell number");
    TrackMouPosLbl->move(0, 0);
}

void MainFrm::CreateToolBar() {
    // The loop below runs to a literal 9, so an entry added or removed here needs that bound
    // changed too. The index also picks the art, so the order matters. A negative y lets the tool
    // bar clip the picture: at -4 its top 4 rows are not seen.
    const QPoint decorations[] = {{360, 16}, {768, -4}, {1064, 0}, {584, 36}, {496, 36},
                                  {120, 44}, {720, 4},  {904, 8},  {976, 4}};
    for (int i = 0; i < 9; ++i) {
        // Appends to the vector, as the BackImg loop in LoadHolders does, so a second call would
        // add the pictures again.
        Image1.push_back(Image(ControlFramePic, ArtImage("Image1", i), decorations[i].x(), decorations[i].y(),
                               "Decoration"));
    }
    // The frame spans x 224 to 505 and is made before the texts and the Change button that lie
    // inside it, which keeps them on top.
    Label3 = Named(new SkinLabel(QString(), ControlFramePic), "Song title frame");
    Label3->setGeometry(224, 1, 281, 39);
    Label3->SetSingleBorder(true);
    SngTitle2Lbl = Label(ControlFramePic, "Song Title:", KitFont(COMIC, 9.75), YELLOW);
    SngTitle2Lbl->move(232, 4);
    SngCreate2Lbl = Label(ControlFramePic, "Created by:", KitFont(COMIC, 9.75), YELLOW);
    SngCreate2Lbl->move(232, 20);
    SngTitleLbl = Label(ControlFramePic, QString(), KitFont(COMIC, 12), YELLOW);
    SngTitleLbl->setAccessibleName("Song title");
    SngTitleLbl->move(302, 0);
    SngCreateLbl = Label(ControlFramePic, QString(), KitFont(COMIC, 9.75), YELLOW);
    SngCreateLbl->setAccessibleName("Created by");
    SngCreateLbl->move(308, 20);
    Label4 = Named(new SkinLabel(QString(), ControlFramePic), "Tempo frame");
    Label4->setGeometry(344, 52, 153, 59);
    Label4->SetSingleBorder(true);
    Label1 = Label(ControlFramePic, "Tempo:", KitFont(COMIC, 12), PALE_YELLOW);
    Label1->move(352, 52);
    // This first text must agree with the value the slider gets at the end of this function.
    TempoLbl = Label(ControlFramePic, "101%", KitFont(COMIC, 12), PALE_YELLOW);
    TempoLbl->setAccessibleName("Tempo");
    // A fixed box from x 412 to 452 keeps the percent sign in place when the tempo goes between
    // two and three digits, and clear of the song length at 456.
    TempoLbl->SetAutoSize(false);
    TempoLbl->setAlignment(Qt::AlignRight | Qt::AlignTop);
    TempoLbl->setGeometry(412, 52, 40, 22);
    SngDurLbl = Label(ControlFramePic, "120 sec", KitFont(COMIC, 8.25), YELLOW);
    SngDurLbl->setAccessibleName("Song length");
    SngDurLbl->move(456, 56);

    NewBtn = Button(ControlFramePic, "NewBtn", QString(), QRect(1, 1, 73, 39), "New song");
    OpenBtn = Button(ControlFramePic, "OpenBtn", QString(), QRect(75, 1, 73, 39), "Open song");
    SaveBtn = Button(ControlFramePic, "SaveBtn", QString(), QRect(149, 1, 73, 39), "Save song");
    HelpBtn = Button(ControlFramePic, "HelpBtn", QString(), QRect(507, 1, 81, 39), "Help");
    AboutBtn = Button(ControlFramePic, "AboutBtn", QString(), QRect(589, 1, 81, 39), "About");
    PlayAllBtn = Button(ControlFramePic, "PlayAllBtn", "Play All", QRect(1, 52, 73, 59));
    PlayStopBtn = Button(ControlFramePic, "PlayStopBtn", "Stop Play", QRect(75, 52, 71, 59));
    BrushBtn = Button(ControlFramePic, "BrushBtn", "Paint Brush", QRect(184, 52, 79, 59));
    // Picture and hot spot come from the same art name, so the point that acts matches the drawn
    // tip.
    BrushBtn->SetMouseIcon(CursorFromImage(ArtImage("BrushPointer"), ArtHotSpot("BrushPointer")));
    EraserBtn = Button(ControlFramePic, "EraserBtn", "Eraser", QRect(264, 52, 55, 59));
    EraserBtn->SetMouseIcon(CursorFromImage(ArtImage("EraserPointer"), ArtHotSpot("EraserPointer")));
    SngTitleChgBtn = Button(ControlFramePic, QString(), "Change", QRect(444, 10, 57, 25));
    // Title and author end before the Change button, whatever the song file holds: a long one in a
    // smaller size first, and only one too long even for that cut short.
    for (SkinLabel* label : {SngTitleLbl, SngCreateLbl}) {
        // Relies on the button and both labels being in place already. The title gets 444 - 2 -
        // 302 = 140 pixels and the author 444 - 2 - 308 = 134; moving any of them changes the room
        // left.
        label->SetOneLine(SngTitleChgBtn->x() - TEXT_GAP - label->x());
        label->SetShrinkToFit(SMALLEST_TEXT_PIXELS);
    }
    TempoSlider = Named(new QSlider(Qt::Horizontal, ControlFramePic), "Tempo");
    TempoSlider->setGeometry(344, 76, 153, 33);
    // Has to precede setValue: a new QSlider ranges from 0 to 99 and would cut 101 down to 99.
    // With a tick every 10, the range shows 16 marks.
    TempoSlider->setRange(50, 200);
    TempoSlider->setSingleStep(5);
    TempoSlider->setPageStep(30);
    TempoSlider->setTickInterval(10);
    TempoSlider->setTickPosition(QSlider::TicksBelow);
    TempoSlider->setValue(101);
}

// The fixed arrays are filled by index and the art must supply that many pictures, while BackImg
// grows to whatever count the art reports.
void MainFrm::LoadHolders() {
    for (std::size_t i = 0; i < TrackBlankPic.size(); ++i) {
        TrackBlankPic[i] = ArtImage("TrackBlankPic", static_cast<int>(i));
    }
    for (int i = 0; i < MUSIC_RUN_PICTURES; ++i) TrackDrawnPic[i] = ArtImage("TrackDrawnPic", i);
    RecordButtonPic = ArtImage("RecordButtonPic");
    DeletePic = ArtImage("DeletePic");
    PlayPic = ArtImage("PlayPic");
    WaitStatusBackPic = ArtImage("WaitStatusBackPic");
    BlankPic = ArtImage("BlankPic");
    BlankNewPic = ArtImage("BlankNewPic");
    for (int i = 0; i < ArtCount("BackImg"); ++i) BackImg.push_back(ArtImage("BackImg", i));
    setWindowIcon(QPixmap::fromImage(ArtImage("ProgramIcon")));
}
