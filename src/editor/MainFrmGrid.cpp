/*
 * Paints the track grid into two picture boxes, finds the cell under a point and composes the
 * backdrop behind the cells. A full redraw first brings TopTrack and LeftCell into range, then
 * draws track by track, and at the end refits the scroll bars and the add buttons. Drawing one
 * track relies on those two values and updates VisibleRows, which the play marker reads. Hit
 * testing uses the same two values, so points and pixels share one origin.
 */
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "core/SongModel.h"
#include "editor/GridGeometry.h"
#include "editor/MainFrm.h"
#include "kit/Palette.h"
#include "kit/UiUnits.h"

// The track grid: one row of 46 pixels per track under a 20-pixel header, the title strip on the left
// and the cells on the right, three pixel columns per cell.

namespace {

// The strip starts 2 pixels down in a 46-pixel row, so 42 leaves 2 free pixels above and 2 below;
// the ruler lies across that gap between neighbouring rows.
constexpr int STRIP_HEIGHT = 42;
constexpr int RUN_HEIGHT = 32;
constexpr int RULER_CELLS = 8;
using ui::BLACK;
using ui::DARK_GREY;
using ui::LIGHT_GREY;
using ui::WHITE;
constexpr uint32_t HIDDEN_BACK = ui::LAVENDER;
constexpr int BACKGROUND_STEP_X = 300;
constexpr int BACKGROUND_STEP_Y = 200;
constexpr int BACKGROUND_SHIFT = 75;

// Shared by the whole program, not held per window. While it is empty, each background build seeds
// itself from the clock.
std::optional<uint32_t> backgroundSeed;

// Rows of a kind other than music or recorded get the music strip, so nothing reads past the strips.
std::size_t StripIndex(int32_t kind) { return kind == TRACK_RECORDED ? 1 : 0; }

// Music tracks cycle through pictures 1 to 10: track 9 gives 10, track 10 gives 1, track 11 gives
// 2. Picture 0 serves the other kinds, so TrackDrawnPic needs at least 11 entries.
std::size_t RunPictureIndex(int32_t kind, int32_t trackNo) {
    return kind == TRACK_MUSIC ? static_cast<std::size_t>(trackNo % 10 + 1) : 0;
}

}  // namespace

// Takes effect at the next BuildGridBackground; a background already built stays as it is.
void MainFrm::SetBackgroundSeed(std::optional<uint32_t> seed) { backgroundSeed = seed; }

// Two nested outlines, light at the top and left, dark at the bottom and right, give a bevel two
// pixels wide. The dark lines come after the light ones of the same outline, so they win the
// corners they share.
void MainFrm::DrawRaisedBox(int x1, int y1, int x2, int y2) {
    TrackTitlePic->Line(x1, y1, x1, y2, WHITE);
    TrackTitlePic->Line(x1, y1, x2, y1, WHITE);
    TrackTitlePic->Line(x1, y2, x2 + 1, y2, BLACK);
    TrackTitlePic->Line(x2, y1, x2, y2, BLACK);
    TrackTitlePic->Line(x1 + 1, y1 + 1, x1 + 1, y2 - 1, LIGHT_GREY);
    TrackTitlePic->Line(x1 + 1, y1 + 1, x2 - 1, y1 + 1, LIGHT_GREY);
    TrackTitlePic->Line(x1 + 1, y2 - 1, x2, y2 - 1, DARK_GREY);
    TrackTitlePic->Line(x2 - 1, y1 + 1, x2 - 1, y2 - 1, DARK_GREY);
}

void MainFrm::DrawRowStrip(PictureBox* box, const QImage& strip, int rowTop, int width) {
    // An image that failed to load has width 0, and x would then never advance in the loop below.
    if (strip.width() <= 0) return;
    int x = 0;
    do {
        box->PaintPicture(strip, x, rowTop + 2, strip.width(), STRIP_HEIGHT);
        x += strip.width();
    } while (x <= width);
}

void MainFrm::DrawRuler(int rowTop, int lastCell) {
    bool light = true;
    // Blocks left of the view are skipped but still flip the colour, so a block keeps its shade
    // while scrolling. With LeftCell 20 the blocks at 1 and 9 are skipped, and the one at 17 is
    // drawn from 3 cells left of the edge.
    for (int c = 1; c <= lastCell + RULER_CELLS; c += RULER_CELLS) {
        if (c > LeftCell - 10) {
            TrackPic->FillBox(grid::CELL * (c - LeftCell), rowTop - 2,
                              grid::CELL * (c + RULER_CELLS - LeftCell), rowTop + 1,
                              light ? WHITE : LIGHT_GREY);
        }
        light = !light;
    }
}

// Finds each unbroken run of brush cells and fills it with the track's picture, repeated side by
// side. Cells count from 1 and entry 0 is unused, hence the size less one as the limit; a track
// without cells draws nothing.
void MainFrm::DrawPaintedRuns(const int32_t& TrackNo, int rowTop, int lastCell) {
    const TrackInfo& track = CurrentSong.Tracks[TrackNo];
    const QImage& picture = TrackDrawnPic[RunPictureIndex(track.Kind, TrackNo)];
    const int w = picture.width();
    if (w <= 0) return;
    const int32_t cells =
        std::min<int32_t>(CurrentSong.NumCells, static_cast<int32_t>(track.Cells.size()) - 1);
    int32_t c = 1;
    while (c <= cells) {
        if (track.Cells[c] != CELL_BRUSH) {
            ++c;
            continue;
        }
        const int32_t s = c;
        while (c <= cells && track.Cells[c] == CELL_BRUSH) ++c;
        int32_t e = c - 1;
        // The scan has already moved c past the run, so skipping it cannot stall the loop.
        if (s > lastCell || e < LeftCell) continue;
        e = std::min(e, lastCell);
        // Tiles start at the run's first cell, even out of view, so the pattern holds still while scrolling.
        int x = grid::CELL * (s - LeftCell);
        const int xEnd = grid::CELL * (e - LeftCell + 1);
        do {
            // The last tile is cut, not squeezed: with a picture 20 wide and a run from x 12 to
            // 42, the tiles are 20 and 10 wide, and the second takes just the left 10 columns of
            // the picture.
            const int tile = x + w > xEnd ? xEnd - x : w;
            if (x + w >= 0) {
                TrackPic->PaintPicture(picture, x, rowTop + grid::RUN_OFFSET, tile, RUN_HEIGHT, 0, 0,
                                       static_cast<double>(picture.width()) * tile / w, picture.height());
            }
            x += w;
        } while (x < xEnd);
    }
}

// Draws one row in both boxes and does nothing for a track scrolled out of view. The strip goes
// first because it covers the old buttons, number and runs.
void MainFrm::DrawTrackOne(const int32_t& TrackNo) {
    const int r = TrackNo - TopTrack;
    if (r < 0) return;
    // Worked out at each draw so that it follows a resized window.
    VisibleRows = ui::RoundToPixel(static_cast<double>(TrackTitlePic->ScaleHeight()) / grid::ROW);
    if (r > VisibleRows) return;
    const int rt = grid::RowTop(r);
    const TrackInfo& track = CurrentSong.Tracks[TrackNo];
    const QImage& strip = TrackBlankPic[StripIndex(track.Kind)];

    DrawRowStrip(TrackTitlePic, strip, rt, TrackTitlePic->ScaleWidth());
    if (track.Kind == TRACK_RECORDED) {
        DrawRaisedBox(5, rt + 5, 80, rt + 40);
        TrackTitlePic->PaintPicture(RecordButtonPic, 7, rt + grid::RUN_OFFSET, 73, 32);
    } else if (track.Kind == TRACK_MUSIC) {
        // The box spans 5 to 40 and its bevel takes two pixels on each side, which leaves 7 to 38
        // for the 32-pixel picture.
        DrawRaisedBox(5, rt + 5, 40, rt + 40);
        TrackTitlePic->PaintPicture(ui::ImageOf(track.Beat.Picture), 7, rt + 7, 32, 32);
        DrawRaisedBox(45, rt + 5, 80, rt + 40);
        TrackTitlePic->PaintPicture(ui::ImageOf(track.Star.Picture), 47, rt + 7, 32, 32);
    }
    TrackTitlePic->CurrentX = TrackNo < 10 ? 92 : 89;
    TrackTitlePic->CurrentY = rt + 3;
    TrackTitlePic->Print(QString::number(TrackNo));
    TrackTitlePic->PaintPicture(DeletePic, 87, rt + 20, DeletePic.width(), DeletePic.height());
    TrackTitlePic->PaintPicture(PlayPic, 112, rt + 7, PlayPic.width(), PlayPic.height());

    DrawRowStrip(TrackPic, strip, rt, TrackPic->width());
    const int lastCell = ui::RoundToPixel(static_cast<double>(TrackPic->width()) / grid::CELL + LeftCell);
    DrawRuler(rt, lastCell);
    DrawPaintedRuns(TrackNo, rt, lastCell);
}

void MainFrm::DrawTracksAll() {
    TrackTitlePic->Cls();
    TrackPic->Cls();
    if (TopTrack < 1) TopTrack = 1;
    if (TopTrack > CurrentSong.NumTracks) TopTrack = CurrentSong.NumTracks;
    if (LeftCell < 1) LeftCell = 1;
    const int32_t tracks = CurrentSong.NumTracks;
    for (int32_t t = 1; t <= tracks; ++t) DrawTrackOne(t);

    // Lets the grid scroll until a row is free below the last track for the add buttons. With room
    // for 10 rows and 12 tracks the maximum is 4, which puts tracks 4 to 12 in nine rows.
    const int d = CurrentSong.NumTracks - (TrackPic->height() / grid::ROW - 2);
    if (d <= 1) {
        TrackVScroll->SetMax(1);
        TrackVScroll->setEnabled(false);
    } else {
        TrackVScroll->setEnabled(true);
        TrackVScroll->SetMax(d);
    }
    // At the far end the view reaches one column past the song: 300 cells in 200 columns give 102,
    // which shows 102 to 301.
    TrackHScroll->SetMax(std::max(
        2, CurrentSong.NumCells - ui::RoundToPixel(static_cast<double>(TrackPic->width()) / grid::CELL) + 2));

    const int addTop = grid::RowTop(CurrentSong.NumTracks - TopTrack + 1) + 4;
    TrackTitlePic->PlaceChild(TrackAddBtn, TrackAddBtn->x() - TrackTitlePic->Inset(), addTop);
    TrackTitlePic->PlaceChild(TrackAddRecBtn, TrackAddRecBtn->x() - TrackTitlePic->Inset(), addTop);
    // Below the strip's lower edge nobody sees them, so they must not hold the focus either.
    const bool inView = addTop < TrackTitlePic->ScaleHeight();
    TrackAddBtn->setVisible(inView);
    TrackAddRecBtn->setVisible(inView);
    // The hover buttons and the cell cursor were placed for the previous scroll position and would
    // now point at the wrong row or cell.
    HideTrackButtons();
    TrackLocatShp->hide();
}

// Fills track and cell even when it returns false; a paint stroke that leaves the grid still uses
// the cell, after clamping it.
bool MainFrm::HitTestGrid(const float& X, const float& Y, int32_t& track, int32_t& cell) {
    bool result = true;
    // Floor, not a plain cast, keeps the header out of the first row: Y 10 gives -10/46, which
    // floors to -1, where a cast would give 0.
    track = static_cast<int32_t>(std::floor((Y - grid::HEADER) / grid::ROW)) + TopTrack;
    cell = ui::RoundToPixel(X / grid::CELL) + LeftCell;
    const int last = ui::RoundToPixel(static_cast<double>(TrackPic->width()) / grid::CELL + LeftCell);
    if (cell < LeftCell || cell > last) result = false;
    if (track > CurrentSong.NumTracks || track <= 0) {
        result = false;
    } else {
        const int r = track - TopTrack;
        if (r > static_cast<double>(TrackPic->height()) / grid::ROW || r < 0) result = false;
    }
    return result;
}

void MainFrm::HideTrackButtons() {
    // Runs before the check below, so a preview ends even when no buttons are showing.
    EndRecordingPreview();
    if (!TrackButtonsShown) return;
    for (PictureButton* button : {SelBeatBtn, SelStarBtn, SelRecdBtn, TrackDeleteBtn, PlayOneBtn}) {
        HideTrackButton(button);
    }
    TrackButtonsShown = false;
}

void MainFrm::BuildGridBackground() {
    const QSize screen = ui::ScreenSizeTwips() / ui::TWIPS_PER_PIXEL;
    const int sw = screen.width(), sh = screen.height();
    if (HiddenPic.size() != screen) HiddenPic = QImage(screen, QImage::Format_RGB32);
    HiddenPic.fill(ui::ColorFromBgr(HIDDEN_BACK));
    const int n = static_cast<int>(BackImg.size()) - 1;
    if (n >= 0) {
        std::vector<bool> used(static_cast<std::size_t>(n) + 1, false);
        std::mt19937 generator(backgroundSeed.value_or(
            static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
        std::uniform_real_distribution<double> rnd(0.0, 1.0);
        // The random value stays below 1, so the index lies between 0 and n, the last picture.
        auto draw = [&] { return ui::RoundToPixel(n * rnd(generator)); };
        QPainter painter(&HiddenPic);
        int shift = BACKGROUND_SHIFT;
        for (int y = 0; y <= sh; y += BACKGROUND_STEP_Y) {
            for (int x = 0; x <= sw; x += BACKGROUND_STEP_X) {
                int k = draw();
                // Just one second try, so a picture can still repeat; insisting on an unused one
                // would never end once all have been placed.
                if (used[k]) k = draw();
                used[k] = true;
                const QImage& picture = BackImg[k];
                painter.drawImage(x + shift + ui::RoundToPixel((BACKGROUND_STEP_X - picture.width()) / 2.0),
                                  y + ui::RoundToPixel((BACKGROUND_STEP_Y - picture.height()) / 2.0),
                                  picture);
            }
            // Staggers the rows like bricks: the first is moved 75 pixels right, the next 75 left,
            // and so on.
            shift = -shift;
        }
    }
    TrackPic->SetPicture(HiddenPic);
}
