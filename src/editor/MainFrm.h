#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ClassicScrollBar.h"
#include "kit/ImageBox.h"
#include "kit/Palette.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/ShapeBox.h"
#include "kit/SkinLabel.h"
#include "kit/Timer.h"
#include "playback/PlayView.h"

class QSlider;
class AboutFrm;
class HoverWatch;
class MainBusyIndicator;
class RecdEditFrm;

// The main window: the skinned frame, the tool bar, the track grid where the child paints, and the
// status strip. Controls keep the names the rest of the program knows them by.
class MainFrm : public QWidget, public PlayView {
    Q_OBJECT

public:
    // The colour of the texts on the window's head and in its corners, the sound line's among them.
    static constexpr uint32_t HEAD_TEXT = ui::NAVY;

    explicit MainFrm(QWidget* parent = nullptr);
    ~MainFrm() override;

    // Window placement and frame layout.
    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload(int& Cancel);
    void StatusFramePic_Resize();
    void MainTitleImb_MouseDown(int Button, int Shift, float X, float Y);
    void MainTitleImb_MouseMove(int Button, int Shift, float X, float Y);
    void MainTitleImb_MouseUp(int Button, int Shift, float X, float Y);
    void MainTitlePic_MouseDown(int Button, int Shift, float X, float Y);
    void MainTitlePic_MouseMove(int Button, int Shift, float X, float Y);
    void MainTitlePic_MouseUp(int Button, int Shift, float X, float Y);
    void UpdateSongTitle();

    // What the play commands show and start on this window.
    int32_t WindowHandle() override;
    void SetSoundStatus(const std::string& caption) override;
    // "Ready", or "Device Failed:" in red.
    void ShowOutputReady(bool ready) override;
    void EnablePlayPosTimer() override;

    // The track grid.
    void DrawTrackOne(const int32_t& TrackNo);
    void DrawTracksAll();
    bool HitTestGrid(const float& X, const float& Y, int32_t& track, int32_t& cell);
    void HideTrackButtons();
    void BuildGridBackground();
    // Every later background is laid out from this seed instead of the clock.
    static void SetBackgroundSeed(std::optional<uint32_t> seed);

    // Painting and scrolling.
    void BrushBtn_Click();
    void EraserBtn_Click();
    void TrackPic_MouseDown(int Button, int Shift, float X, float Y);
    void TrackPic_MouseMove(int Button, int Shift, float X, float Y);
    void TrackPic_MouseUp(int Button, int Shift, float X, float Y);
    void TrackFramePic_MouseMove(int Button, int Shift, float X, float Y);
    void TrackFramePic_Resize();
    void TrackHScroll_Change();
    void TrackHScroll_Scroll();
    void TrackVScroll_Change();
    void TrackVScroll_Scroll();

    // The help panel, the hints of the controls and the About box.
    void HelpBtn_Click();
    void HelpFramClosImg_Click();
    void HelpFramClosTimer_Timer();
    void HelpSubBtn_Click(int Index);
    void AboutBtn_Click();
    // The hint of the control the pointer moves over, with what else the move tidies away.
    void Control_MouseMove(QWidget* control);

    // Play buttons and the play marker.
    void PlayAllBtn_Click();
    void PlayOneBtn_Click();
    void PlayStopBtn_Click();
    void PlayPosTimer_Timer();

    // Adding and deleting tracks.
    void TrackAddBtn_Click();
    void TrackDeleteBtn_Click();

    // Sing and record: the recorder, and the recorded track it adds.
    void TrackAddRecBtn_Click();
    void ConnectRecordHandlers();

    // The buttons shown on the hovered track's title strip and the previews they start.
    void TrackTitlePic_MouseMove(int Button, int Shift, float X, float Y);
    void TrackTitlePic_MouseLeave();
    void SelBeatBtn_MouseMove(int Button, int Shift, float X, float Y);
    void SelStarBtn_MouseMove(int Button, int Shift, float X, float Y);
    void SelRecdBtn_MouseMove(int Button, int Shift, float X, float Y);
    void TrackTitlePlayTimer_Timer();

    // The recording editor opened by a recorded track's button, and its play pointer while the edited
    // recording plays. The editor is made on first use and deleted after each editing.
    void SelRecdBtn_Click();
    void UpdateEditorPlayPointer();
    void ConnectRecordingEditorHandlers();
    RecdEditFrm* RecordingEditor();
    RecdEditFrm* recdEditFrm = nullptr;
    // Song commands: a new song, opening and saving one through the song library, title and author.
    void NewBtn_Click();
    void OpenBtn_Click();
    void SaveBtn_Click();
    void SngTitleChgBtn_Click();
    void ConnectSongHandlers();
    // Shows the whole of a song that replaced the current one.
    void ShowReplacedSong();
    // Choosing a track's beat and star from the library windows.
    void SelBeatBtn_Click();
    void SelStarBtn_Click();

    // Tempo.
    void UpdateTempoSliderValue();
    void TempoSlider_Change();
    void TempoSlider_Scroll();

    // Members of the window.
    bool FormLoading = false;
    bool TitleDragging = false;
    int32_t DragStartX = 0;
    int32_t DragStartY = 0;
    int32_t TopTrack = 0;
    int32_t LeftCell = 0;
    int32_t VisibleRows = 0;
    bool TrackButtonsShown = false;
    int32_t PaintTool = 0;
    bool Painting = false;
    int32_t PaintY = 0;
    int32_t PaintCell = 0;
    int32_t PaintTrack = 0;
    bool CursorShown = false;
    int32_t HoverTrack = 0;
    bool TempoUpdating = false;
    bool PreviewBusy = false;
    // The last preview started was the hovered track's recording, which may still be sounding.
    bool RecordingPreviewOn = false;

    // Frame pieces.
    PictureBox* Corner1Pic;
    ImageBox* CornerPCImg;
    PictureBox* MainTitlePic;
    ImageBox* MainTitleImb;
    PictureBox* Corner2Pic;
    ImageBox* CloseImg;
    PictureBox* ControlFramePic;
    PictureBox* TrackTitlePic;
    PictureBox* TrackFramePic;
    PictureBox* TrackPic;
    ClassicScrollBar* TrackVScroll;
    ClassicScrollBar* TrackHScroll;
    PictureBox* Corner3Pic;
    PictureBox* StatusFramePic;
    PictureBox* Corner4Pic;
    PictureBox* HelpFramePic;
    SkinLabel* Label6;
    std::array<PictureButton*, 12> HelpSubBtn;
    ImageBox* HelpFramClosImg;
    Timer* HelpFramClosTimer;

    // Inside the grid and the status row.
    SkinLabel* Label2;
    std::array<ImageBox*, 2> PlayPosImg;
    ShapeBox* TrackLocatShp;
    SkinLabel* BeatTitleLbl;
    SkinLabel* StarTitleLbl;
    SkinLabel* PlayTitleLbl;
    PictureButton* SelBeatBtn;
    PictureButton* SelStarBtn;
    PictureButton* SelRecdBtn;
    PictureButton* TrackDeleteBtn;
    PictureButton* PlayOneBtn;
    PictureButton* TrackAddRecBtn;
    PictureButton* TrackAddBtn;
    Timer* PlayPosTimer;
    Timer* TrackTitlePlayTimer;
    SkinLabel* StatusLbl;
    PictureBox* ProgressPic;
    SkinLabel* ProgressLbl;
    SkinLabel* Label5;
    SkinLabel* SoundStatusLbl;
    SkinLabel* TrackMouPosLbl;

    // Tool bar.
    PictureButton* NewBtn;
    PictureButton* OpenBtn;
    PictureButton* SaveBtn;
    PictureButton* HelpBtn;
    PictureButton* AboutBtn;
    PictureButton* PlayAllBtn;
    PictureButton* PlayStopBtn;
    PictureButton* BrushBtn;
    PictureButton* EraserBtn;
    SkinLabel* Label3;
    SkinLabel* SngTitle2Lbl;
    SkinLabel* SngCreate2Lbl;
    SkinLabel* SngTitleLbl;
    SkinLabel* SngCreateLbl;
    PictureButton* SngTitleChgBtn;
    SkinLabel* Label4;
    SkinLabel* Label1;
    SkinLabel* TempoLbl;
    SkinLabel* SngDurLbl;
    QSlider* TempoSlider;
    std::vector<ImageBox*> Image1;

    // Hidden holders.
    std::array<QImage, 2> TrackBlankPic;
    std::array<QImage, 11> TrackDrawnPic;
    QImage RecordButtonPic;
    QImage DeletePic;
    QImage PlayPic;
    QImage HiddenPic;
    std::vector<QImage> BackImg;
    QImage WaitStatusBackPic;
    QImage BlankPic;
    QImage BlankNewPic;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateFramePieces();
    void CreateGridControls();
    void CreateStatusControls();
    void CreateToolBar();
    void CreateHelpPanel();
    void WatchHints();
    void LoadHolders();
    void ConnectHandlers();
    void PlaceFromSettings();
    void StoreWindowPlacement();
    // True when nothing unsaved is at stake, or the child agreed to lose it; lastLine names what follows.
    bool MayDropChangedSong(const std::string& lastLine);
    void FitOuterFrame();
    void KeepMinimumSize();
    QSize LayoutLeastSize() const;
    void DrawRaisedBox(int x1, int y1, int x2, int y2);
    void DrawRowStrip(PictureBox* box, const QImage& strip, int rowTop, int width);
    void DrawRuler(int rowTop, int lastCell);
    void DrawPaintedRuns(const int32_t& TrackNo, int rowTop, int lastCell);
    void DragWindowBy(float X, float Y);
    void ConnectPlayHandlers();
    void HidePlayMarkers();
    void UpdatePlayMarker();
    // Left edge of the marker for the cell being heard; none when the sound has no time line.
    std::optional<int> PlayedCellX() const;
    void ConnectTempoHandlers();
    void ConnectTrackHandlers();
    void ConnectTrackButtonHandlers();
    void ConnectLibraryHandlers();
    // Opens a library window for the hovered track, then redraws the track and readies its star's preview.
    void ChooseFromLibrary(void (*openSelector)(int32_t track));
    void ShowTrackButton(PictureButton* button, bool shown, int top);
    // Hides the button; a preview it started is cut.
    void HideTrackButton(PictureButton* button);
    // The preview timer's next tick comes within its first wait, however long the last preview was.
    void CutPreviewWait();
    // Stops the recording preview when it is what still sounds; the pointer has left its button.
    void EndRecordingPreview();
    void ShowSongDuration();

    // The preview timer's wait when the window opens, and again once a preview is cut.
    static constexpr int FIRST_PREVIEW_TICK_MS = 1000;

    std::unique_ptr<MainBusyIndicator> busyIndicator;
    HoverWatch* hints = nullptr;
    AboutFrm* aboutBox = nullptr;
    // The stored outer size in pixels until the window system has told the frame's border width.
    QSize pendingOuterSize;
    // The least outer size in pixels the window may be dragged to.
    QSize minimumOuterSize;
};
