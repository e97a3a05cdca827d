#include "editor/MainFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSlider>
#include <algorithm>

#include "core/Helpers.h"
#include "core/Settings.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "editor/MainBusyIndicator.h"
#include "editor/WindowPlacement.h"
#include "kit/Palette.h"
#include "kit/Pointers.h"
#include "kit/UiUnits.h"
#include "kit/WheelScroll.h"
#include "platform/TextRuntime.h"
#include "playback/PlayMod.h"
#include "services/Dialogs.h"

namespace {

constexpr const char* SECTION = "MainWindow";
constexpr uint32_t FORM_BACK = ui::DARK_GREY;
constexpr int MIN_INNER_WIDTH = 400;
constexpr int MIN_INNER_HEIGHT = 300;
constexpr int PLAY_MARKER_WIDTH = 3;
constexpr int CELL_CURSOR_HEIGHT = 32;
// The hint line keeps this far from the ends of its strip.
constexpr int HINT_MARGIN = 10;

int StateNumber(Qt::WindowStates states) {
    if (states & Qt::WindowMinimized) return 1;
    if (states & Qt::WindowMaximized) return 2;
    return 0;
}

}  // namespace

MainFrm::MainFrm(QWidget* parent) : QWidget(parent) {
    setWindowTitle(services::PROGRAM_TITLE);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ui::ColorFromBgr(FORM_BACK));
    setPalette(colours);
    LoadHolders();
    CreateFramePieces();
    CreateGridControls();
    CreateStatusControls();
    CreateToolBar();
    CreateHelpPanel();
    ConnectHandlers();
    WatchHints();
    SetHintTarget([this](const std::string& text) { StatusLbl->setText(QString::fromStdString(text)); });
    busyIndicator = std::make_unique<MainBusyIndicator>(*this);
    SetBusyIndicator(busyIndicator.get());
    Form_Load();
}

MainFrm::~MainFrm() {
    SetBusyIndicator(nullptr);
    SetHintTarget(nullptr);
    SetPlayView(nullptr);
}

void MainFrm::ConnectHandlers() {
    connect(MainTitleImb, &ImageBox::MouseDown, this, &MainFrm::MainTitleImb_MouseDown);
    connect(MainTitleImb, &ImageBox::MouseMove, this, &MainFrm::MainTitleImb_MouseMove);
    connect(MainTitleImb, &ImageBox::MouseUp, this, &MainFrm::MainTitleImb_MouseUp);
    connect(MainTitlePic, &PictureBox::MouseDown, this, &MainFrm::MainTitlePic_MouseDown);
    connect(MainTitlePic, &PictureBox::MouseMove, this, &MainFrm::MainTitlePic_MouseMove);
    connect(MainTitlePic, &PictureBox::MouseUp, this, &MainFrm::MainTitlePic_MouseUp);
    connect(CloseImg, &ImageBox::Click, this, &QWidget::close);
    connect(StatusFramePic, &PictureBox::Resize, this, &MainFrm::StatusFramePic_Resize);
    connect(TrackFramePic, &PictureBox::Resize, this, &MainFrm::TrackFramePic_Resize);
    connect(TrackFramePic, &PictureBox::MouseMove, this, &MainFrm::TrackFramePic_MouseMove);
    connect(TrackPic, &PictureBox::MouseDown, this, &MainFrm::TrackPic_MouseDown);
    connect(TrackPic, &PictureBox::MouseMove, this, &MainFrm::TrackPic_MouseMove);
    connect(TrackPic, &PictureBox::MouseUp, this, &MainFrm::TrackPic_MouseUp);
    connect(BrushBtn, &PictureButton::clicked, this, &MainFrm::BrushBtn_Click);
    connect(EraserBtn, &PictureButton::clicked, this, &MainFrm::EraserBtn_Click);
    ConnectPlayHandlers();
    ConnectLibraryHandlers();
    ConnectTempoHandlers();
    ConnectTrackHandlers();
    ConnectRecordHandlers();
    ConnectTrackButtonHandlers();
    ConnectRecordingEditorHandlers();
    ConnectSongHandlers();
    connect(TrackHScroll, &ClassicScrollBar::Change, this, &MainFrm::TrackHScroll_Change);
    connect(TrackHScroll, &ClassicScrollBar::Scroll, this, &MainFrm::TrackHScroll_Scroll);
    connect(TrackVScroll, &ClassicScrollBar::Change, this, &MainFrm::TrackVScroll_Change);
    connect(TrackVScroll, &ClassicScrollBar::Scroll, this, &MainFrm::TrackVScroll_Scroll);
    auto* wheel = new WheelScroll(TrackVScroll, TrackHScroll, this);
    wheel->Watch(TrackPic);
    wheel->Watch(TrackTitlePic);
}

void MainFrm::Form_Load() {
    Corner1Pic->move(0, 0);
    MainTitlePic->move(Corner1Pic->x() + Corner1Pic->width() + 2, 0);
    Corner2Pic->move(Corner2Pic->x(), 0);
    ControlFramePic->move(0, MainTitlePic->y() + MainTitlePic->height() + 2);
    TrackPic->move(0, 0);
    TrackTitlePic->move(0, ControlFramePic->y() + ControlFramePic->height() + 2);
    TrackFramePic->move(TrackTitlePic->x() + TrackTitlePic->width(), TrackTitlePic->y());
    TrackVScroll->move(TrackVScroll->x(), TrackTitlePic->y());
    TrackHScroll->move(TrackFramePic->x(), TrackHScroll->y());

    HelpFramePic->move(HelpBtn->x() + ControlFramePic->x() + 2, ControlFramePic->y());
    HelpFramePic->hide();

    Corner3Pic->move(0, Corner3Pic->y());
    StatusFramePic->move(Corner3Pic->x() + Corner3Pic->width() + 2, StatusFramePic->y());
    ProgressPic->move(0, 0);
    ProgressPic->hide();
    ProgressLbl->move(10, ProgressLbl->y());

    PlaceFromSettings();

    TrackPic->setCursor(BrushBtn->MouseIcon());
    PaintTool = CELL_BRUSH;

    TrackLocatShp->resize(PLAY_MARKER_WIDTH, CELL_CURSOR_HEIGHT);
    TrackLocatShp->hide();
    PlayPosImg[1]->resize(PLAY_MARKER_WIDTH, CELL_CURSOR_HEIGHT);
    PlayPosImg[0]->setGeometry(PlayPosImg[0]->x(), 0, PLAY_MARKER_WIDTH, PlayPosImg[0]->height());
    PlayPosImg[0]->hide();
    PlayPosImg[1]->hide();

    const std::pair<QWidget*, int> lefts[] = {{SelBeatBtn, 3},   {BeatTitleLbl, 5},   {SelRecdBtn, 3},
                                              {SelStarBtn, 43},  {StarTitleLbl, 45},  {TrackDeleteBtn, 84},
                                              {PlayOneBtn, 108}, {PlayTitleLbl, 110}, {TrackAddRecBtn, 5}};
    for (const auto& [control, left] : lefts) TrackTitlePic->PlaceChild(control, left, 0);
    PlayOneBtn->SetPicture(PlayPic);
    TrackTitlePic->PlaceChild(TrackAddBtn,
                              TrackAddRecBtn->x() - TrackTitlePic->Inset() + TrackAddRecBtn->width() + 4, 0);

    BuildGridBackground();
    TrackPic->setFocus();
}

void MainFrm::PlaceFromSettings() {
    FormLoading = true;
    const QSize screen = ui::ScreenSizeTwips();
    const WindowPlacement placement =
        PlacementFromSettings(ReadSetting(SECTION, "WindowState", "0"), ReadSetting(SECTION, "Size", "-1,-1"),
                              ReadSetting(SECTION, "Position", "-1,-1"), screen.width(), screen.height());
    pendingOuterSize = QSize(ui::PixelsOfTwips(placement.Width), ui::PixelsOfTwips(placement.Height));
    // A screen too small for the least size gives the window less, and the window may keep that.
    minimumOuterSize = QSize(ui::PixelsOfTwips(std::min(MIN_WINDOW_WIDTH_TWIPS, placement.Width)),
                             ui::PixelsOfTwips(std::min(MIN_WINDOW_HEIGHT_TWIPS, placement.Height)));
    KeepMinimumSize();
    resize(pendingOuterSize);
    FitOuterFrame();
    move(ui::PixelsOfTwips(placement.Left), ui::PixelsOfTwips(placement.Top));
    setWindowState(placement.State == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
    FormLoading = false;
}

// The stored size is the outer frame, whose border the window system tells only once the window is
// shown; until then the inside takes the whole size. It is shrunk by the border as soon as the window is
// in the normal state with its border known, also when it opened maximized and is restored only later:
// otherwise every such cycle would store a frame one border larger.
void MainFrm::FitOuterFrame() {
    if (pendingOuterSize.isEmpty() || (windowState() & ~Qt::WindowActive) != 0) return;
    const QSize border = frameGeometry().size() - size();
    if (border.isEmpty() || size() != pendingOuterSize) return;
    const QSize outer = pendingOuterSize;
    pendingOuterSize = QSize();
    resize(outer - border);
}

// The least size holds for the outer frame, also while the child drags the window's edge; the window
// system is told the inside's least size, once the frame's border is known. The inside never gets
// smaller than the layout needs, or the status line and the tool bar's last buttons would be cut off.
void MainFrm::KeepMinimumSize() {
    const QSize border = frameGeometry().size() - size();
    const QSize inside = (minimumOuterSize - border).expandedTo(LayoutLeastSize());
    if (minimumSize() != inside) setMinimumSize(inside);
}

// Below its floor the layout stays as big as the floor, so the status line at the bottom shows whole only
// from there; the tool bar's buttons keep their places, so Help and About need the width to their right
// edge. The close button sits at the right edge and moves with it.
QSize MainFrm::LayoutLeastSize() const {
    int width = MIN_INNER_WIDTH;
    for (const QWidget* control : {HelpBtn, AboutBtn})
        width = std::max(width, control->mapTo(this, QPoint(control->width(), 0)).x());
    return QSize(width, MIN_INNER_HEIGHT);
}

bool MainFrm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    const QEvent::Type type = event->type();
    // The border comes to be known with the showing or a move, never with a resize alone.
    if (type == QEvent::Show || type == QEvent::Move || type == QEvent::WindowStateChange) KeepMinimumSize();
    if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize ||
        type == QEvent::WindowStateChange) {
        FitOuterFrame();
    }
    return handled;
}

// Qt hands the focus of a control that is being hidden or disabled to the next control in the chain,
// where Space or Enter would press a button the child never chose; it goes back to the grid instead.
bool MainFrm::focusNextPrevChild(bool next) {
    const QWidget* focused = focusWidget();
    if (focused != nullptr && focused != TrackPic && !(focused->isVisible() && focused->isEnabled())) {
        TrackPic->setFocus();
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void MainFrm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void MainFrm::Form_Resize() {
    if (FormLoading) return;
    const int W = std::max(MIN_INNER_WIDTH, width());
    Corner2Pic->move(W - Corner2Pic->width(), Corner2Pic->y());
    MainTitlePic->SetSize(W - (Corner1Pic->width() + Corner2Pic->width() + 6), MainTitlePic->height());
    ControlFramePic->SetSize(W, ControlFramePic->height());

    const int G = W - (TrackTitlePic->x() + TrackTitlePic->width() + TrackVScroll->width());
    TrackFramePic->SetSize(G, TrackFramePic->height());
    TrackHScroll->resize(G, TrackHScroll->height());
    TrackVScroll->move(TrackFramePic->x() + TrackFramePic->width(), TrackVScroll->y());

    StatusFramePic->SetSize(W - (Corner3Pic->x() + Corner3Pic->width() + 2) - (Corner4Pic->width() + 2),
                            StatusFramePic->height());
    Corner4Pic->move(W - Corner4Pic->width(), Corner4Pic->y());

    const int H = std::max(MIN_INNER_HEIGHT, height());
    const int R = H - (ControlFramePic->y() + ControlFramePic->height() + 2) -
                  (TrackHScroll->height() + StatusFramePic->height() + 2);
    TrackTitlePic->SetSize(TrackTitlePic->width(), R);
    TrackFramePic->SetSize(TrackFramePic->width(), R);
    TrackVScroll->resize(TrackVScroll->width(), R);

    TrackHScroll->move(TrackHScroll->x(), TrackFramePic->y() + TrackFramePic->height());
    StatusFramePic->move(StatusFramePic->x(), H - StatusFramePic->height());
    Corner3Pic->move(Corner3Pic->x(), StatusFramePic->y());
    Corner4Pic->move(Corner4Pic->x(), StatusFramePic->y());

    DrawTracksAll();
}

void MainFrm::StatusFramePic_Resize() {
    const int w = StatusFramePic->ScaleWidth();
    const int h = StatusFramePic->ScaleHeight();
    StatusLbl->setGeometry(HINT_MARGIN, 0, w - 2 * HINT_MARGIN, h);
    ProgressPic->SetSize(w, h);
    ProgressLbl->move(ProgressLbl->x(), (h - ProgressLbl->height()) / 2 - 2);
    if (WaitStatusBackPic.isNull()) return;
    int x = 0;
    do {
        ProgressPic->PaintPicture(WaitStatusBackPic, x, 0, WaitStatusBackPic.width(),
                                  WaitStatusBackPic.height());
        x += WaitStatusBackPic.width();
    } while (x <= w);
}

void MainFrm::MainTitleImb_MouseDown(int, int, float X, float Y) {
    TitleDragging = true;
    DragStartX = ui::RoundToPixel(X);
    DragStartY = ui::RoundToPixel(Y);
}

void MainFrm::MainTitleImb_MouseMove(int, int, float X, float Y) {
    ShowHint("");
    HideTrackButtons();
    DragWindowBy(X, Y);
}

void MainFrm::MainTitleImb_MouseUp(int, int, float, float) { TitleDragging = false; }

void MainFrm::MainTitlePic_MouseDown(int Button, int Shift, float X, float Y) {
    MainTitleImb_MouseDown(Button, Shift, X, Y);
}

void MainFrm::MainTitlePic_MouseMove(int, int, float X, float Y) { DragWindowBy(X, Y); }

void MainFrm::MainTitlePic_MouseUp(int, int, float, float) { TitleDragging = false; }

// The drag start stays put: the pointer keeps its place on the picture, which moves with the window.
void MainFrm::DragWindowBy(float X, float Y) {
    if (!TitleDragging) return;
    const int dx = ui::RoundToPixel((X - DragStartX) * ui::TWIPS_PER_PIXEL);
    const int dy = ui::RoundToPixel((Y - DragStartY) * ui::TWIPS_PER_PIXEL);
    const QPoint corner = frameGeometry().topLeft();
    move(corner.x() + ui::PixelsOfTwips(dx), corner.y() + ui::PixelsOfTwips(dy));
}

void MainFrm::UpdateSongTitle() {
    setWindowTitle(QString(services::PROGRAM_TITLE) + " - [" + QString::fromStdString(CurrentSong.Title) +
                   "]");
    SngTitleLbl->SetCaption(QString::fromStdString(CurrentSong.Title));
    SngCreateLbl->SetCaption(QString::fromStdString(CurrentSong.CreatedBy));
    // The little picture in the title frame gives way to a title or author long enough to reach it.
    QWidget* picture = Image1[0];
    const QRect place = picture->geometry();
    picture->setVisible(!place.intersects(SngTitleLbl->geometry()) &&
                        !place.intersects(SngCreateLbl->geometry()));
}

bool MainFrm::MayDropChangedSong(const std::string& lastLine) {
    if (!SongModified) return true;
    ShowHint("Song changed - Please save if you need it");
    return services::MsgBox(
               "Your song is changed, you need to save it\r\n" + CurrentSong.Title + "\r\n" + lastLine,
               services::MsgButtons::YesNo, services::MsgDefault::Button2) == services::ANSWER_YES;
}

void MainFrm::Form_QueryUnload(int& Cancel) {
    if (!MayDropChangedSong("Close with out saving?")) {
        Cancel = 1;
        return;
    }
    ShowHint("");
    ui::BeginHourglass();
    StoreWindowPlacement();
    InitSoundDriver(false);
    HelpFile.clear();
    ReleasePlayDll();
}

// The sound device only needs to know that a window owns it.
int32_t MainFrm::WindowHandle() { return 1; }

void MainFrm::SetSoundStatus(const std::string& caption) {
    SoundStatusLbl->SetCaption(QString::fromStdString(caption));
}

void MainFrm::ShowOutputReady(bool ready) {
    SoundStatusLbl->SetCaption(ready ? "Ready" : "Device Failed:");
    SoundStatusLbl->SetForeColor(ready ? HEAD_TEXT : ui::RED);
}

void MainFrm::EnablePlayPosTimer() { PlayPosTimer->SetEnabled(true); }

void MainFrm::StoreWindowPlacement() {
    const int state = StateNumber(windowState());
    WriteSetting(SECTION, "WindowState", StrNumber(state));
    if (state != 0) return;
    const QRect outer = frameGeometry();
    WriteSetting(
        SECTION, "Position",
        std::to_string(ui::TwipsOfPixels(outer.x())) + "," + std::to_string(ui::TwipsOfPixels(outer.y())));
    WriteSetting(SECTION, "Size",
                 std::to_string(ui::TwipsOfPixels(outer.width())) + "," +
                     std::to_string(ui::TwipsOfPixels(outer.height())));
}

void MainFrm::closeEvent(QCloseEvent* event) {
    int cancel = 0;
    Form_QueryUnload(cancel);
    if (cancel != 0) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}
