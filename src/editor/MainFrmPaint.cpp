#include <algorithm>

#include "core/Helpers.h"
#include "core/SongModel.h"
#include "editor/GridGeometry.h"
#include "editor/MainFrm.h"
#include "kit/UiUnits.h"
#include "platform/TextRuntime.h"

// Painting cells with the brush or eraser, the cell cursor, and the scroll bars over the grid.

namespace {

constexpr int LEFT_BUTTON = 1;

}  // namespace

void MainFrm::BrushBtn_Click() {
    TrackPic->setCursor(BrushBtn->MouseIcon());
    PaintTool = CELL_BRUSH;
}

void MainFrm::EraserBtn_Click() {
    TrackPic->setCursor(EraserBtn->MouseIcon());
    PaintTool = CELL_ERASER;
}

void MainFrm::TrackPic_MouseDown(int Button, int, float X, float Y) {
    if (Button != LEFT_BUTTON) return;
    int32_t t = 0, c = 0;
    // The last columns of a short or fully scrolled grid lie past the song's cells: nothing to paint.
    if (!HitTestGrid(X, Y, t, c) || c > CurrentSong.NumCells) return;
    CurrentSong.Tracks[t].Cells[c] = PaintTool;
    CurrentSong.Tracks[t].RenderedValid = false;
    CurrentSong.SongWaveValid = false;
    SongModified = true;
    DrawTrackOne(t);
    TrackPic->RefreshRows(grid::RowTop(t - TopTrack) - 2, grid::ROW);
    PaintY = ui::RoundToPixel(Y);
    PaintTrack = t;
    PaintCell = c;
    Painting = true;
    TrackTitlePlayTimer->SetEnabled(true);
}

void MainFrm::TrackPic_MouseMove(int, int, float X, float Y) {
    HideTrackButtons();
    const float y = Painting ? static_cast<float>(PaintY) : Y;
    int32_t t = 0, c = 0;
    if (HitTestGrid(X, y, t, c)) {
        ShowHint("Music tracks, use the paint brush and eraser to draw here");
        TrackMouPosLbl->SetCaption(QString::fromStdString(StrNumber(c)));
        const int r = (Painting ? PaintTrack : t) - TopTrack;
        TrackLocatShp->move(grid::CELL * (c - LeftCell), TrackLocatShp->y());
        if (r < 0 || r > static_cast<double>(TrackPic->height()) / grid::ROW) {
            CursorShown = false;
        } else {
            TrackLocatShp->move(TrackLocatShp->x(), grid::RowTop(r) + grid::RUN_OFFSET);
            CursorShown = true;
        }
    } else {
        ShowHint("");
        TrackMouPosLbl->SetCaption(QString());
        CursorShown = false;
    }
    TrackLocatShp->setVisible(CursorShown);
    if (!Painting) return;

    // The cell follows the pointer past either edge of the view, down to cell 1 and up to the last cell.
    const int32_t e = std::clamp(c, 1, CurrentSong.NumCells);
    std::vector<int32_t>& cells = CurrentSong.Tracks[PaintTrack].Cells;
    for (int32_t i = std::min(PaintCell, e); i <= std::max(PaintCell, e); ++i) cells[i] = PaintTool;
    CurrentSong.Tracks[PaintTrack].RenderedValid = false;
    DrawTrackOne(PaintTrack);
    TrackPic->RefreshRows(grid::RowTop(PaintTrack - TopTrack) - 2, grid::ROW);
}

void MainFrm::TrackPic_MouseUp(int, int, float, float) {
    // The stroke's star repeats a whole cycle apart; a rest on a button after the stroke plays sooner.
    if (Painting) CutPreviewWait();
    Painting = false;
}

void MainFrm::TrackFramePic_MouseMove(int, int, float, float) { TrackLocatShp->hide(); }

void MainFrm::TrackFramePic_Resize() {
    TrackPic->SetSize(TrackFramePic->ScaleWidth(), TrackFramePic->ScaleHeight());
    PlayPosImg[0]->resize(PlayPosImg[0]->width(), TrackPic->height());
    Label2->resize(TrackPic->width(), Label2->height());
}

void MainFrm::TrackHScroll_Change() {
    LeftCell = TrackHScroll->Value();
    DrawTracksAll();
}

void MainFrm::TrackHScroll_Scroll() { TrackHScroll_Change(); }

void MainFrm::TrackVScroll_Change() {
    TopTrack = TrackVScroll->Value();
    DrawTracksAll();
}

void MainFrm::TrackVScroll_Scroll() { TrackVScroll_Change(); }
