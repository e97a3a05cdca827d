/*
 * Drives the song editor's main window through its own handlers and through synthetic Qt events,
 * then checks the song model, the grid pictures, the scroll bars, the settings and the window
 * geometry. The usual path is to set up a song, open the window, send mouse or scroll input, and
 * compare the cells in CurrentSong or pixels from the grid. The song, the settings and the
 * background seed are shared state outside the window, so init and cleanup reset or pin them
 * around each test. A song changed after the window is open needs DrawTracksAll before scroll
 * ranges and pictures follow it.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

#include "DialogFixture.h"
#include "SongSetup.h"
#include "core/BusyIndicator.h"
#include "core/Settings.h"
#include "core/SongModel.h"
#include "editor/MainFrm.h"
#include "editor/WindowPlacement.h"
#include "kit/Pointers.h"
#include "kit/UiUnits.h"

namespace {

// Client area of the window under test: the cell grid is then 812 x 351 pixels and the title strip's
// inside 151 x 347, so 8 rows count as visible.
constexpr int CLIENT_WIDTH = 1000;
constexpr int CLIENT_HEIGHT = 600;
// These values read the same in either byte order. A constant with unequal channels would have to
// be written blue first, because Bgr returns that order.
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t LIGHT_GREY = 0xC0C0C0;

// Pixel geometry of the grid: a header of 20 pixels, then rows of 46, counted from the scrolled
// top track. With TopTrack 1, track 2 starts at 20 + 46 = 66. The result depends on the scroll
// position at the time of the call, so take it after scrolling.
int RowTop(const MainFrm& w, int track) { return 20 + 46 * (track - w.TopTrack); }
// A cell is 3 pixels wide. With LeftCell 1, cell 12 gives x = 33; a cell left of the view gives a
// negative x.
float CellX(const MainFrm& w, int cell) { return static_cast<float>(3 * (cell - w.LeftCell)); }
float TrackY(const MainFrm& w, int track) { return static_cast<float>(RowTop(w, track) + 20); }

uint32_t Bgr(const QImage& image, int x, int y) { return ui::BgrFromColor(image.pixelColor(x, y)); }

// Collects every cell that is not CELL_EMPTY, so cells marked by the eraser count as painted too.
// Cells are numbered from 1, which is why index 0 is skipped.
std::vector<int> PaintedCells(int track) {
    std::vector<int> cells;
    for (int c = 1; c <= CurrentSong.NumCells; ++c) {
        if (CurrentSong.Tracks[track].Cells[c] != CELL_EMPTY) cells.push_back(c);
    }
    return cells;
}

// Both ends are included, so Range(5, 10) holds six cells. A start above the end gives an empty
// list.
std::vector<int> Range(int from, int to) {
    std::vector<int> cells;
    for (int c = from; c <= to; ++c) cells.push_back(c);
    return cells;
}

}  // namespace

// Holds one window per test, created by the test itself so that the song and settings can be
// prepared first. QObject has to stay the first base class, because moc requires it. init and
// cleanup run around each test function, and the private slots between them are the tests.
class MainFrmTest : public QObject, DialogFixture {
    Q_OBJECT

    std::unique_ptr<MainFrm> window;

    // The resize comes before show, so the pixel numbers in the tests apply to the client size set
    // here. The final DrawTracksAll brings the grid and scroll bars in line with the song as it
    // stands now.
    void Open() {
        window = std::make_unique<MainFrm>();
        window->resize(CLIENT_WIDTH, CLIENT_HEIGHT);
        window->show();
        window->DrawTracksAll();
    }

    // Presses on the first cell, drags through the others and releases. The list must not be
    // empty, since its first entry is read unchecked. The cells are turned into pixels with the
    // current LeftCell, and a cell outside the view is allowed: it gives an x beyond the grid's
    // edge.
    void PaintStroke(int track, std::initializer_list<int> cells) {
        auto cell = cells.begin();
        window->TrackPic_MouseDown(1, 0, CellX(*window, *cell), TrackY(*window, track));
        for (++cell; cell != cells.end(); ++cell) {
            window->TrackPic_MouseMove(1, 0, CellX(*window, *cell), TrackY(*window, track));
        }
        // The release is sent at 0, 0, far from the stroke. It ends the painting without adding
        // cells; otherwise a stroke from 95 would also fill the cells before it.
        window->TrackPic_MouseUp(1, 0, 0, 0);
    }

    // The rows of the grid picture, outside [top, bottom), that differ between two snapshots.
    static bool SameOutside(const QImage& a, const QImage& b, int top, int bottom) {
        // Compares whole scan lines byte for byte and returns true only if each line outside the
        // band is equal. Both images must have the same size and format, because the height and
        // line length are taken from the first one.
        for (int y = 0; y < a.height(); ++y) {
            if (y >= top && y < bottom) continue;
            if (std::memcmp(a.constScanLine(y), b.constScanLine(y), a.bytesPerLine()) != 0) return false;
        }
        return true;
    }

private slots:
    // The model is reset before NewSong, so no song data from the previous test remains. The fixed
    // seed makes the grid background repeatable, which the picture comparisons rely on; it is set
    // before a window exists.
    void init() {
        StartScript();
        ResetSongModel();
        NewSong();
        MainFrm::SetBackgroundSeed(7);
    }

    // The window goes first, while the song it shows is still in place. The seed is static and
    // would outlive the test, so it is cleared here.
    void cleanup() {
        window.reset();
        MainFrm::SetBackgroundSeed(std::nullopt);
        ResetSongModel();
        FinishScript();
    }

    // The grid takes the height left between 169 pixels above and 80 below: 600 - 169 - 80 = 351.
    // Its rows start 20 pixels down in the inner 347, so (347 - 20) / 46 = 7.1, and the partly
    // visible row makes it 8.
    void layoutFollowsClientSize() {
        Open();
        QCOMPARE(window->TrackPic->size(), QSize(812, 351));
        QCOMPARE(window->TrackTitlePic->ScaleHeight(), 347);
        QCOMPARE(window->VisibleRows, 8);
        QCOMPARE(window->TrackVScroll->x(), 155 + 812);
        QCOMPARE(window->TrackHScroll->geometry(), QRect(155, 169 + 351, 812, 29));
        QCOMPARE(window->StatusFramePic->geometry(), QRect(139, 551, 1000 - 139 - 51, 49));
        QCOMPARE(window->Corner2Pic->x(), 1000 - 89);
        // Below 400 x 300 inside, the window is laid out as if it were that big. Only a screen smaller than
        // the window's least size lets it get so small.
        window->setMinimumSize(0, 0);
        window->resize(300, 250);
        QCOMPARE(window->Corner2Pic->x(), 400 - 89);
        QCOMPARE(window->ControlFramePic->width(), 400);
        QCOMPARE(window->TrackFramePic->height(), 300 - 169 - 80);
        // While FormLoading is set, a resize leaves the layout alone, so the frame keeps the 400
        // from the step before although the window is now 900 wide.
        window->FormLoading = true;
        window->resize(900, 500);
        QCOMPARE(window->ControlFramePic->width(), 400);
        window->FormLoading = false;
    }

    // A stroke fills the whole stretch between the pointer positions, not just the cells it was
    // reported on: press on 10, move to 5, and 5 to 10 are set. The move to cell 20 then extends
    // that to 5 to 20.
    void paintDragSetsCellsOfItsTrackOnly() {
        Open();
        window->TrackPic_MouseDown(1, 0, CellX(*window, 10), TrackY(*window, 1));
        QVERIFY(window->Painting);
        QVERIFY(SongModified);
        window->TrackPic_MouseMove(1, 0, CellX(*window, 5), TrackY(*window, 1));
        QCOMPARE(PaintedCells(1), Range(5, 10));
        // Dragging on past the anchor adds cells and keeps those already set; leaving the row keeps
        // painting the row of the stroke.
        window->TrackPic_MouseMove(1, 0, CellX(*window, 20), TrackY(*window, 2));
        QCOMPARE(PaintedCells(1), Range(5, 20));
        QVERIFY(PaintedCells(2).empty());
        QCOMPARE(window->TrackLocatShp->y(), RowTop(*window, 1) + 7);
        window->TrackPic_MouseUp(1, 0, 0, 0);
        QVERIFY(!window->Painting);
        // QCOMPARE wants the same type on both sides, hence the int32_t around the constant.
        // Painting also clears RenderedValid, since the track's cells no longer match what was
        // rendered from them.
        QCOMPARE(CurrentSong.Tracks[1].Cells[5], int32_t{CELL_BRUSH});
        QVERIFY(!CurrentSong.Tracks[1].RenderedValid);
    }

    void paintDragRedrawsOneRow() {
        Open();
        const QImage before = window->TrackPic->Image();
        PaintStroke(2, {30, 60});
        const QImage after = window->TrackPic->Image();
        const int top = RowTop(*window, 2) - 2;
        QVERIFY(SameOutside(before, after, top, top + 46));
        QVERIFY(before != after);
    }

    // A press is refused by button, by header, by missing track and by column. The third y is 20 +
    // 92 + 5 = 117, inside the row where a third track would be. A refused press must also leave
    // SongModified clear, or closing would ask about saving an untouched song.
    void pressesThatPaintNothing() {
        Open();
        const struct {
            int button;
            float x;
            float y;
        } presses[] = {
            {2, 30, 30},               // right button
            {1, 30, 10},               // header
            {1, 30, 20 + 46 * 2 + 5},  // below the last track
            {1, 812 + 30, 30},         // right of the visible cells
        };
        for (const auto& p : presses) {
            window->TrackPic_MouseDown(p.button, 0, p.x, p.y);
            QVERIFY(!window->Painting);
        }
        QVERIFY(PaintedCells(1).empty());
        QVERIFY(!SongModified);
    }

    void cellsPastTheSongEndStayUnwritten() {
        // A short song: the view shows cells far past its last one.
        SetSong(2, 100);
        Open();
        window->TrackPic_MouseDown(1, 0, CellX(*window, 150), TrackY(*window, 1));
        QVERIFY(!window->Painting);
        // A stroke that starts inside the song may run past its end: 95 to 250 is cut at cell 100.
        // Only a press beyond the end is refused outright.
        PaintStroke(1, {95, 250});
        QCOMPARE(PaintedCells(1), Range(95, 100));
        // A grid scrolled to its end shows two columns past the last cell.
        SetSong(2, 640);
        window->DrawTracksAll();
        window->TrackHScroll->SetValue(window->TrackHScroll->Max());
        QCOMPARE(window->LeftCell, 371);
        window->TrackPic_MouseDown(1, 0, CellX(*window, 641), TrackY(*window, 1));
        QVERIFY(!window->Painting);
        PaintStroke(1, {630, 642});
        QCOMPARE(PaintedCells(1), Range(630, 640));
        // 640 cells plus the unused index 0 make 641. The check shows that painting past the end
        // has not enlarged the vector.
        QCOMPARE(CurrentSong.Tracks[1].Cells.size(), std::size_t{641});
    }

    void dragPastLeftEdgeReachesHiddenCells() {
        Open();
        window->TrackHScroll->SetValue(100);
        QCOMPARE(window->LeftCell, 100);
        window->TrackPic_MouseDown(1, 0, CellX(*window, 110), TrackY(*window, 1));
        // A negative x counts back from LeftCell: -60 / 3 = -20, so the stroke reaches cell 100 -
        // 20 = 80. The next move gives 100 - 200 = -100, which is held at cell 1.
        window->TrackPic_MouseMove(1, 0, -60, TrackY(*window, 1));
        QCOMPARE(PaintedCells(1), Range(80, 110));
        window->TrackPic_MouseMove(1, 0, -600, TrackY(*window, 1));
        QCOMPARE(PaintedCells(1), Range(1, 110));
    }

    // Sends real widget events instead of calling the handlers, so it also covers the connection
    // between the two. The drag of 30 pixels is 10 cells, from 7 to 17. Choosing the eraser must
    // also give the grid that button's pointer picture.
    void mouseOnTheGridPaintsThroughItsHandlers() {
        Open();
        const QPoint press(CellX(*window, 7), TrackY(*window, 2));
        QTest::mousePress(window->TrackPic, Qt::LeftButton, Qt::NoModifier, press);
        QTest::mouseMove(window->TrackPic, press + QPoint(30, 0));
        QTest::mouseRelease(window->TrackPic, Qt::LeftButton, Qt::NoModifier, press + QPoint(30, 0));
        QCOMPARE(PaintedCells(2), Range(7, 17));
        QVERIFY(!window->Painting);
        QTest::mouseClick(window->EraserBtn, Qt::LeftButton);
        QCOMPARE(window->PaintTool, int32_t{CELL_ERASER});
        QCOMPARE(window->TrackPic->cursor().pixmap().toImage(),
                 window->EraserBtn->MouseIcon().pixmap().toImage());
    }

    // The mouse as the window system reports it: under X11 a double-click reaches the grid as press,
    // release, double-click, release. The second press paints as the first one does, and a drag after
    // either paints on from it.
    void pressDoubleClickAndDragPaintAsAMouseSendsThem() {
        // Press, release, double-click and move of the left button, each over a cell of track 2.
        constexpr QEvent::Type P = QEvent::MouseButtonPress, R = QEvent::MouseButtonRelease,
                               D = QEvent::MouseButtonDblClick, M = QEvent::MouseMove;
        struct Step {
            QEvent::Type Type;
            int Cell;
        };
        // Each case starts from a fresh song. On a double-click Qt delivers the second press as
        // MouseButtonDblClick instead of MouseButtonPress, so a grid that handled only the latter
        // would miss cell 11 in the second case and the drags in the next two.
        const struct {
            const char* Name;
            std::vector<Step> Steps;
            std::vector<int> Painted;
        } cases[] = {
            {"press", {{P, 10}, {R, 10}}, {10}},
            {"double-click, the second press a cell further", {{P, 10}, {R, 10}, {D, 11}, {R, 11}}, {10, 11}},
            {"double-click, then a drag", {{P, 10}, {R, 10}, {D, 10}, {M, 20}, {R, 20}}, Range(10, 20)},
            {"double-click, then a drag back", {{P, 30}, {R, 30}, {D, 30}, {M, 22}, {R, 22}}, Range(22, 30)},
            {"drag", {{P, 10}, {M, 20}, {R, 20}}, Range(10, 20)},
        };
        Open();
        const int inset = window->TrackPic->Inset();
        for (const auto& c : cases) {
            NewSong();
            window->DrawTracksAll();
            for (const Step& step : c.Steps) {
                // Events carry widget coordinates, while CellX and TrackY count from the inside of
                // the picture's border, so the inset is added here.
                const QPointF at(CellX(*window, step.Cell) + inset, TrackY(*window, 2) + inset);
                const bool held = step.Type != R;
                // A move event names no button of its own; the held button shows only in the
                // button state passed after it. On release that state is already empty.
                const Qt::MouseButton button = step.Type == M ? Qt::NoButton : Qt::LeftButton;
                QMouseEvent event(step.Type, at, window->TrackPic->mapToGlobal(at), button,
                                  held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(window->TrackPic, &event);
            }
            QVERIFY2(PaintedCells(2) == c.Painted, c.Name);
            QVERIFY2(PaintedCells(1).empty(), c.Name);
            QVERIFY2(!window->Painting, c.Name);
        }
    }

    void busyWorkShowsProgressPanelAndHourglass() {
        Open();
        {
            // Two nested scopes, as when one slow step calls another. When both have ended, the
            // panel must be hidden and no override cursor left, so the inner scope may not leave
            // an extra one behind.
            BusyScope outer;
            BusyScope inner;
            QVERIFY(window->ProgressPic->isVisible());
            QCOMPARE(window->ProgressLbl->text(), QString("Please wait, Now working..."));
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(window->ProgressPic->isHidden());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Erasing stores CELL_ERASER in the cell rather than emptying it. On an empty track the song
    // therefore changes and counts as modified, while the picture stays the same.
    void eraserMarksCellsButLooksUnpainted() {
        Open();
        window->EraserBtn_Click();
        QCOMPARE(window->PaintTool, int32_t{CELL_ERASER});
        const QImage before = window->TrackPic->Image();
        PaintStroke(1, {3, 12});
        QCOMPARE(PaintedCells(1), Range(3, 12));
        QCOMPARE(CurrentSong.Tracks[1].Cells[7], int32_t{CELL_ERASER});
        QVERIFY(SongModified);
        QCOMPARE(window->TrackPic->Image(), before);
        window->BrushBtn_Click();
        QCOMPARE(window->PaintTool, int32_t{CELL_BRUSH});
    }

    void pointerOverGridShowsCursorAndCellNumber() {
        Open();
        window->TrackPic_MouseMove(0, 0, CellX(*window, 12), TrackY(*window, 2));
        QCOMPARE(window->TrackMouPosLbl->text(), QString(" 12"));
        QCOMPARE(window->StatusLbl->text(),
                 QString("Music tracks, use the paint brush and eraser to draw here"));
        QVERIFY(window->CursorShown);
        // The marker sits on the cell's left edge, 3 * (12 - 1) = 33, and 7 pixels into the row,
        // the height at which the painted runs are drawn. Moving into the header hides it and
        // clears both labels.
        QCOMPARE(window->TrackLocatShp->pos(), QPoint(33, RowTop(*window, 2) + 7));
        window->TrackPic_MouseMove(0, 0, 30, 10);
        QCOMPARE(window->TrackMouPosLbl->text(), QString());
        QCOMPARE(window->StatusLbl->text(), QString());
        QVERIFY(!window->CursorShown);
        QVERIFY(window->TrackLocatShp->isHidden());
    }

    // Even when the hit test returns false it fills in the track and cell, so callers must look at
    // the result first. In the header with track 3 on top the row comes out as 2, and x = 30 gives
    // cell 1 + 10 = 11.
    void hitTestInHeaderGivesRowAbove() {
        SetSong(12, 640);
        Open();
        window->TrackVScroll->SetValue(3);
        QCOMPARE(window->TopTrack, 3);
        int32_t track = 0, cell = 0;
        QVERIFY(!window->HitTestGrid(30.0f, 10.0f, track, cell));
        QCOMPARE(track, 2);
        QCOMPARE(cell, 11);
        // Whole pixels 0-1 hit the first cell, 2-4 the next.
        const std::pair<float, int> columns[] = {{0, 3}, {1, 3}, {2, 4}, {4, 4}, {5, 5}};
        // The column is x / 3 rounded to the nearest whole number, not cut off: x = 4 gives 1.33,
        // so 1 and cell 4, while x = 5 gives 1.67, so 2 and cell 5.
        for (const auto& [x, expected] : columns) {
            window->LeftCell = 3;
            QVERIFY(window->HitTestGrid(x, 30.0f, track, cell));
            QCOMPARE(cell, expected);
        }
    }

    void scrollBarRangesFollowSongSize() {
        // The horizontal maximum fits cells - 269, held between 2 and 32767: 640 gives 371, 272
        // gives 3, 100 gives 2 and 40000 stops at the top. The vertical one fits tracks - 5 with a
        // least value of 1, and the bar is enabled only above that.
        const struct {
            int tracks;
            int cells;
            int vMax;
            bool vEnabled;
            int hMax;
        } cases[] = {
            {1, 640, 1, false, 371},     {2, 640, 1, false, 371}, {6, 640, 1, false, 371},
            {7, 640, 2, true, 371},      {2, 100, 1, false, 2},   {2, 272, 1, false, 3},
            {2, 40000, 1, false, 32767},
        };
        Open();
        for (const auto& c : cases) {
            SetSong(c.tracks, c.cells);
            window->DrawTracksAll();
            QCOMPARE(window->TrackVScroll->Max(), c.vMax);
            QCOMPARE(window->TrackVScroll->isEnabled(), c.vEnabled);
            QCOMPARE(window->TrackHScroll->Max(), c.hMax);
        }
    }

    void thumbDragRedrawsAsItMoves() {
        SetSong(12, 640);
        Open();
        window->TrackPic_MouseMove(0, 0, CellX(*window, 12), TrackY(*window, 2));
        QVERIFY(window->TrackLocatShp->isVisible());
        // With the slider held down, each new position must scroll the grid at once, not just on
        // release. The cell marker is hidden because the rows move under it. Letting go keeps the
        // last position.
        window->TrackVScroll->setSliderDown(true);
        window->TrackVScroll->setSliderPosition(4);
        QCOMPARE(window->TopTrack, 4);
        QVERIFY(window->TrackLocatShp->isHidden());
        window->TrackVScroll->setSliderPosition(6);
        QCOMPARE(window->TopTrack, 6);
        window->TrackVScroll->setSliderDown(false);
        QCOMPARE(window->TopTrack, 6);
    }

    // With 100 cells the horizontal maximum falls from 371 to 2, below the current 300. Both the
    // bar and LeftCell have to follow, or the view would stay on cells the song does not have.
    void lowerMaximumPullsViewBack() {
        Open();
        window->TrackHScroll->SetValue(300);
        QCOMPARE(window->LeftCell, 300);
        SetSong(2, 100);
        window->DrawTracksAll();
        QCOMPARE(window->TrackHScroll->Value(), 2);
        QCOMPARE(window->LeftCell, 2);
    }

    void rulerColoursAreTiedToCellNumbers() {
        Open();
        // The last pixel line of the header, directly above the first row, where the ruler colours
        // are read.
        const int y = RowTop(*window, 1) - 1;
        for (const int leftCell : {1, 5, 9, 13, 100}) {
            window->TrackHScroll->SetValue(leftCell);
            const QImage grid = window->TrackPic->Image();
            // Every pixel column shows the band of its own cell: 1-8, 17-24, ... white; 9-16, ... grey.
            for (int x = 0; x < grid.width(); ++x) {
                // Drawing cuts x / 3 off where the hit test rounds it. With LeftCell 5, pixels 0
                // to 11 show cells 5 to 8 in white and pixel 12 starts cell 9 in grey. Start cells
                // inside a band catch colours that are tied to the screen instead of the song.
                const int cell = x / 3 + leftCell;
                const uint32_t expected = ((cell - 1) / 8) % 2 == 0 ? WHITE : LIGHT_GREY;
                QCOMPARE(Bgr(grid, x, y), expected);
            }
        }
    }

    // A run is a stretch of brushed cells, and its picture starts anew at the first cell of each
    // run. Cells 2 to 19 cover pixels 3 to 56, cell 20 covers 57 to 59, and cells 21 to 41 cover
    // 60 to 122. The strip begins 2 pixels into the row and the run 7, so run line y lies over
    // strip line y + 5.
    void runsAreTiledWithTheTracksPictureOverTheStrip() {
        SetSong(3, 640);
        CurrentSong.Tracks[3].Kind = TRACK_RECORDED;
        for (int c = 2; c <= 41; ++c) CurrentSong.Tracks[1].Cells[c] = CELL_BRUSH;
        CurrentSong.Tracks[1].Cells[20] = CELL_ERASER;
        for (int c = 1; c <= 5; ++c) CurrentSong.Tracks[3].Cells[c] = CELL_BRUSH;
        Open();
        const QImage grid = window->TrackPic->Image();
        const QImage& run = window->TrackDrawnPic[2];
        const QImage& strip = window->TrackBlankPic[0];
        const int rt = RowTop(*window, 1);
        for (int y = 0; y < 32; ++y) {
            // Cells 2-19: one tile from cell 2; cell 20 erased shows the strip; cells 21-41 a new tile.
            QCOMPARE(grid.pixel(3, rt + 7 + y), run.pixel(0, y));
            QCOMPARE(grid.pixel(56, rt + 7 + y), run.pixel(53, y));
            QCOMPARE(grid.pixel(57, rt + 7 + y), strip.pixel(57, y + 5));
            QCOMPARE(grid.pixel(60, rt + 7 + y), run.pixel(0, y));
            QCOMPARE(grid.pixel(122, rt + 7 + y), run.pixel(62, y));
            QCOMPARE(grid.pixel(123, rt + 7 + y), strip.pixel(123, y + 5));
        }
        const int rtRecorded = RowTop(*window, 3);
        QCOMPARE(grid.pixel(0, rtRecorded + 7), window->TrackDrawnPic[0].pixel(0, 0));
        // Cells 1 to 5 cover pixels 0 to 14. Pixel 9 shows column 1 of the picture again, so a
        // narrow picture repeats within its run. Pixel 15 is already bare strip, and a recorded
        // track has its own strip at index 1.
        QCOMPARE(grid.pixel(9, rtRecorded + 7), window->TrackDrawnPic[0].pixel(1, 0));
        QCOMPARE(grid.pixel(15, rtRecorded + 7), window->TrackBlankPic[1].pixel(15, 5));
        const QImage titles = window->TrackTitlePic->Image();
        QCOMPARE(titles.pixel(0, rt + 2), strip.pixel(0, 0));
        QCOMPARE(Bgr(titles, 5, rt + 5), WHITE);
        QCOMPARE(Bgr(titles, 40, rt + 40), 0u);
        QCOMPARE(Bgr(titles, 41, rt + 40), ui::BgrFromColor(strip.pixelColor(41, 38)));
    }

    void runPictureDependsOnTrackNumber() {
        SetSong(20, 640);
        for (int t = 1; t <= 20; ++t) CurrentSong.Tracks[t].Cells[1] = CELL_BRUSH;
        Open();
        // The picture index is track % 10 + 1, so it runs from 1 to 10: track 9 takes 10, track 10
        // goes back to 1 and track 11 takes 2. Index 0 is left out here, as it serves the recorded
        // tracks.
        const std::pair<int, int> tracks[] = {{9, 10}, {10, 1}, {11, 2}, {20, 1}};
        for (const auto& [track, picture] : tracks) {
            // With 20 tracks the bar ends at 15, so track 20 cannot be the top row. It is then the
            // sixth row, at 20 + 46 * 5 = 250, and RowTop finds it because it reads TopTrack after
            // the scroll.
            window->TrackVScroll->SetValue(std::min(track, window->TrackVScroll->Max()));
            const QImage grid = window->TrackPic->Image();
            const int rt = RowTop(*window, track);
            for (int y = 0; y < 32; ++y) {
                QCOMPARE(grid.pixel(1, rt + 7 + y), window->TrackDrawnPic[picture].pixel(1, y));
            }
        }
    }

    // A kind outside the known ones gets strip 0 but run picture 0, not the picture 3 that its
    // track number would give a music track.
    void unknownTrackKindDrawsAsMusicStrip() {
        SetSong(2, 640);
        CurrentSong.Tracks[2].Kind = 5;
        CurrentSong.Tracks[2].Cells[1] = CELL_BRUSH;
        Open();
        const int rt = RowTop(*window, 2);
        const QImage grid = window->TrackPic->Image();
        QCOMPARE(grid.pixel(100, rt + 2), window->TrackBlankPic[0].pixel(100, 0));
        QCOMPARE(grid.pixel(1, rt + 7), window->TrackDrawnPic[0].pixel(1, 0));
    }

    // Building again with the same seed must repeat the picture exactly, so the random sequence
    // restarts at each build. The background is as large as the screen, converted from twips, and
    // not as the grid.
    void backgroundFollowsItsSeed() {
        Open();
        const QImage first = window->TrackPic->Picture();
        window->BuildGridBackground();
        QCOMPARE(window->TrackPic->Picture(), first);
        MainFrm::SetBackgroundSeed(8);
        window->BuildGridBackground();
        QVERIFY(window->TrackPic->Picture() != first);
        QCOMPARE(first.size(), ui::ScreenSizeTwips() / ui::TWIPS_PER_PIXEL);
    }

    void hintTextIsCentredInTheStatusStrip() {
        Open();
        // Lets pending layout and paint events run before the strip is grabbed.
        QApplication::processEvents();
        const QImage strip = window->StatusFramePic->grab().toImage();
        int first = -1, last = -1;
        for (int y = 0; y < strip.height(); ++y) {
            for (int x = 0; x < strip.width(); ++x) {
                const QColor c = strip.pixelColor(x, y);
                if (c.red() > 128 && c.green() < 96 && c.blue() < 96) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
            }
        }
        QVERIFY2(first >= 0, "no hint text drawn");
        const double middle = (first + last) / 2.0;
        QVERIFY2(std::abs(middle - strip.height() / 2.0) <= 3,
                 qPrintable(QString("text rows %1-%2 of %3").arg(first).arg(last).arg(strip.height())));
    }

    // A control designed with a picture must show one: a missing picture would draw a blank box.
    void everyControlDesignedWithAPictureHasOne() {
        Open();
        const MainFrm& w = *window;
        const std::pair<const char*, const ImageBox*> images[] = {
            {"CornerPCImg", w.CornerPCImg},     {"MainTitleImb", w.MainTitleImb},
            {"CloseImg", w.CloseImg},           {"PlayPosImg(0)", w.PlayPosImg[0]},
            {"PlayPosImg(1)", w.PlayPosImg[1]}, {"HelpFramClosImg", w.HelpFramClosImg},
        };
        for (const auto& [name, image] : images) QVERIFY2(!image->Picture().isNull(), name);
        for (const ImageBox* decoration : w.Image1) QVERIFY(!decoration->Picture().isNull());
        const std::pair<const char*, const PictureButton*> buttons[] = {
            {"NewBtn", w.NewBtn},
            {"OpenBtn", w.OpenBtn},
            {"SaveBtn", w.SaveBtn},
            {"HelpBtn", w.HelpBtn},
            {"AboutBtn", w.AboutBtn},
            {"PlayAllBtn", w.PlayAllBtn},
            {"PlayStopBtn", w.PlayStopBtn},
            {"BrushBtn", w.BrushBtn},
            {"EraserBtn", w.EraserBtn},
            {"TrackAddBtn", w.TrackAddBtn},
            {"TrackAddRecBtn", w.TrackAddRecBtn},
            {"SelRecdBtn", w.SelRecdBtn},
            {"TrackDeleteBtn", w.TrackDeleteBtn},
            {"PlayOneBtn", w.PlayOneBtn},
        };
        for (const auto& [name, button] : buttons) QVERIFY2(!button->Picture().isNull(), name);
        QCOMPARE(w.SelRecdBtn->Picture().size(), QSize(72, 32));
        QCOMPARE(w.TrackDeleteBtn->Picture().size(), QSize(16, 16));
    }

    // Works in twips on a screen of 19200 x 12000. Sizes are raised to at least 8000 x 3000 and
    // cut to 80% of the screen, 15360 x 9600; positions are held between 0 and those same limits.
    // A stored -1,-1 means no value yet: the size becomes 80% and the window is centred, (19200 -
    // 15360) / 2 = 1920. Unreadable or absent parts count as 0 before the limits apply.
    void placementFromSettings() {
        const int sw = 19200, sh = 12000;
        const struct {
            const char* state;
            const char* size;
            const char* position;
            WindowPlacement expected;
        } cases[] = {
            {"0", "-1,-1", "-1,-1", {0, 15360, 9600, 1920, 1200}},         // first start
            {" 2", "30000,20000", "100,200", {2, 15360, 9600, 100, 200}},  // oversize, maximized
            {"1", "100,100", "-50,-7", {0, 8000, 3000, 0, 0}},             // minimized opens normal
            {"0", "9000,4000", "25000,13000", {0, 9000, 4000, 15360, 9600}},
            {"0", "abc", "x,y", {0, 8000, 3000, 0, 0}},
            {"0", "9000", "300", {0, 9000, 3000, 300, 0}},
        };
        for (const auto& c : cases) {
            const WindowPlacement p = PlacementFromSettings(c.state, c.size, c.position, sw, sh);
            QCOMPARE(p.State, c.expected.State);
            QCOMPARE(p.Width, c.expected.Width);
            QCOMPARE(p.Height, c.expected.Height);
            QCOMPARE(p.Left, c.expected.Left);
            QCOMPARE(p.Top, c.expected.Top);
        }
        // A screen smaller than the minimum size.
        const WindowPlacement tiny = PlacementFromSettings("0", "100,100", "-1,-1", 6000, 2000);
        QCOMPARE(tiny.Width, 4800);
        QCOMPARE(tiny.Height, 1600);
    }

    void windowTakesStoredPlacement() {
        // Settings are in twips, 15 to a pixel, so 10500 x 6000 is 700 x 400. They must be written
        // before the window is built, because the constructor already reads them: the second
        // window is maximized without being shown.
        WriteSetting("MainWindow", "Size", "10500,6000");
        WriteSetting("MainWindow", "Position", "1500,750");
        window = std::make_unique<MainFrm>();
        window->show();
        // Size and position are the outer frame's.
        QCOMPARE(window->frameGeometry(), QRect(100, 50, 700, 400));
        WriteSetting("MainWindow", "WindowState", "2");
        window = std::make_unique<MainFrm>();
        QVERIFY(window->windowState() & Qt::WindowMaximized);
    }

    // Opened maximized, restored and closed again: the stored outer frame must come back unchanged, or
    // the window grows by its frame at every such cycle.
    void placementRoundTripsThroughMaximized() {
        WriteSetting("MainWindow", "Size", "10500,6000");
        WriteSetting("MainWindow", "Position", "1500,750");
        WriteSetting("MainWindow", "WindowState", "2");
        window = std::make_unique<MainFrm>();
        window->show();
        QVERIFY(window->windowState() & Qt::WindowMaximized);
        window->setWindowState(Qt::WindowNoState);
        // The window system may apply the restored size later, so this waits and retries instead
        // of comparing once.
        QTRY_COMPARE(window->frameGeometry(), QRect(100, 50, 700, 400));
        int cancel = 0;
        window->Form_QueryUnload(cancel);
        // The close handler is called directly, so the hourglass is ended by hand. The override
        // cursor belongs to the application and not to the window, and would carry over into later
        // tests.
        ui::EndHourglass();
        QCOMPARE(ReadSetting("MainWindow", "Size", ""), std::string("10500,6000"));
        QCOMPARE(ReadSetting("MainWindow", "Position", ""), std::string("1500,750"));
    }

    void closingStoresPlacement() {
        Open();
        window->move(40, 30);
        int cancel = 0;
        window->Form_QueryUnload(cancel);
        ui::EndHourglass();
        QCOMPARE(cancel, 0);
        // The state keeps its leading blank in the file; reading trims it.
        QVERIFY(folder->Read("zubitest.ini").find("WindowState= 0\r\n") != std::string::npos);
        const QSize outer = window->frameGeometry().size() * 15;
        QCOMPARE(QString::fromStdString(ReadSetting("MainWindow", "Size", "")),
                 QString("%1,%2").arg(outer.width()).arg(outer.height()));
        QCOMPARE(QString::fromStdString(ReadSetting("MainWindow", "Position", "")), QString("600,450"));
        window->setWindowState(Qt::WindowMaximized);
        // A marker that is no valid size. If closing a maximized window wrote the size, the marker
        // would be gone and the normal size lost with it.
        WriteSetting("MainWindow", "Size", "kept");
        window->Form_QueryUnload(cancel);
        ui::EndHourglass();
        QVERIFY(folder->Read("zubitest.ini").find("WindowState= 2\r\n") != std::string::npos);
        QCOMPARE(QString::fromStdString(ReadSetting("MainWindow", "Size", "")), QString("kept"));
    }

    void closePromptAnsweredNoKeepsEverything() {
        Open();
        CurrentSong.Title = "My Tune";
        PaintStroke(1, {4, 9});
        const QImage grid = window->TrackPic->Image();
        // The answer has to be scripted before close, which asks its question during the call.
        // Answering no must stop the close before the placement is written, which is why reading
        // WindowState still gives the default.
        dialogs->ExpectMsgBox(
            "Your song is changed, you need to save it\r\nMy Tune\r\nClose with out saving?", "",
            services::ANSWER_NO, services::MsgDefault::Button2);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY(SongModified);
        QCOMPARE(PaintedCells(1), Range(4, 9));
        QCOMPARE(window->TrackPic->Image(), grid);
        QCOMPARE(ReadSetting("MainWindow", "WindowState", "none"), std::string("none"));
        QCOMPARE(window->StatusLbl->text(), QString("Song changed - Please save if you need it"));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // The window moves by the distance from the press point: 30 - 10 = 20 and 25 - 10 = 15. The
    // release arrives at the image lying on the title bar rather than the bar itself, and must end
    // the same drag, so the move after it has no effect.
    void titleDragMovesWindow() {
        Open();
        window->move(200, 100);
        const QPoint start = window->frameGeometry().topLeft();
        window->MainTitlePic_MouseDown(1, 0, 10, 10);
        window->MainTitlePic_MouseMove(1, 0, 30, 25);
        QCOMPARE(window->frameGeometry().topLeft(), start + QPoint(20, 15));
        window->MainTitleImb_MouseUp(1, 0, 30, 25);
        window->MainTitleImb_MouseMove(0, 0, 90, 90);
        QCOMPARE(window->frameGeometry().topLeft(), start + QPoint(20, 15));
    }

    // Setting the title in the model changes nothing on screen by itself; UpdateSongTitle copies
    // it to the caption and the labels.
    void captionNamesTheSong() {
        Open();
        CurrentSong.Title = "Rain Dance";
        CurrentSong.CreatedBy = "Mia";
        window->UpdateSongTitle();
        QCOMPARE(window->windowTitle(), QString("Quorvel Zubi Composer - [Rain Dance]"));
        QCOMPARE(window->SngTitleLbl->text(), QString("Rain Dance"));
        QCOMPARE(window->SngCreateLbl->text(), QString("Mia"));
    }
};

// Supplies main with a QApplication and runs the private slots. The moc output is included
// afterwards because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainFrmTest)
#include "MainFrmTest.moc"
