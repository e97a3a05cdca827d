/*
 * Draws the recording editor's pictures in code and lists them by name for the art catalogue. Each
 * entry pairs a name and a picture count with a function that gets the picture's index, opens a
 * canvas of fixed pixel size, draws on it and hands the image over with Take. The drawing helpers
 * work in a 100-unit grid that UnitBox lays over the target box, so their coordinates do not
 * depend on the canvas size.
 */
#include "art/RecordingEditorArt.h"

#include <QPainterPath>

#include "art/ArtCanvas.h"
#include "art/FunShapes.h"
#include "art/MusicShapes.h"
#include "art/ToolShapes.h"

namespace art {

namespace {

const QColor HANDLE_ORANGE(255, 140, 30);
const QColor BLADE_GREY(210, 215, 230);
const QColor ARROW_GREEN(40, 190, 70);
const QColor ARROW_RED(230, 45, 50);

// Open scissors, blades up, handles as two rings at the bottom.
void DrawScissors(QPainter& painter, const QRectF& box) {
    UnitBox unit(painter, box);
    painter.setPen(Outline(1.0));
    // side mirrors one blade about x = 50. With side = 1 the blade starts at x 44 and its point
    // lies at x 80; with -1 these are 56 and 20, so the two cross near the pivot at (50, 56).
    for (const qreal side : {-1.0, 1.0}) {
        QPainterPath blade;
        blade.moveTo(50 - side * 6, 58);
        blade.lineTo(50 + side * 30, 4);
        blade.lineTo(50 + side * 38, 10);
        blade.lineTo(50 + side * 8, 62);
        blade.closeSubpath();
        painter.setBrush(Glossy(BLADE_GREY));
        painter.drawPath(blade);
    }
    painter.setBrush(Glossy(HANDLE_ORANGE));
    for (const qreal left : {10.0, 56.0}) {
        QPainterPath ring;
        ring.addEllipse(QRectF(left, 60, 34, 34));
        // A path fills by the odd-even rule unless told otherwise, so this inner circle becomes a
        // hole. Its inset of 9 leaves an even band: 9 + 16 + 9 = 34.
        ring.addEllipse(QRectF(left + 9, 69, 16, 16));
        painter.drawPath(ring);
    }
    painter.setBrush(INK);
    painter.drawEllipse(QPointF(50, 56), 4, 4);
}

QImage Scissors(int) {
    Canvas canvas(32, 32);
    DrawScissors(canvas.Paint(), QRectF(0, 0, 32, 32));
    return canvas.Take();
}

// A fat arrow pointing up, or down when flipped.
void DrawArrow(QPainter& painter, const QRectF& box, const QColor& colour, bool down) {
    UnitBox unit(painter, box);
    // The matrix maps y to 100 - y, so the tip at y 3 lands at 97. Passing true combines it with
    // the grid mapping already set; without that the arrow would lose its box.
    if (down) painter.setTransform(QTransform(1, 0, 0, -1, 0, 100), true);
    const QPointF arrow[] = {{50, 3}, {97, 48}, {70, 48}, {70, 97}, {30, 97}, {30, 48}, {3, 48}};
    painter.setPen(Outline(1.0));
    painter.setBrush(Glossy(colour));
    painter.drawPolygon(arrow, 7);
}

// Up (index 0, louder) or down (index 1, softer), sized for the 33 x 45 buttons.
QImage VolumeArrow(int index) {
    Canvas canvas(25, 37);
    DrawArrow(canvas.Paint(), QRectF(0, 0, 25, 37), index == 0 ? ARROW_GREEN : ARROW_RED, index == 1);
    return canvas.Take();
}

QImage PlayPicture(int) {
    Canvas canvas(32, 32);
    DrawBadge(canvas.Paint(), QRectF(0.5, 0.5, 31, 31), ARROW_GREEN);
    DrawPlayTriangle(canvas.Paint(), QRectF(7, 7, 18, 18), QColor(255, 230, 60));
    return canvas.Take();
}

// A microphone (40 x 40) and a note with a star (80 x 80).
QImage Decoration(int index) {
    if (index == 0) {
        Canvas canvas(40, 40);
        DrawMicrophone(canvas.Paint(), QRectF(4, 2, 32, 36), QColor(255, 215, 40));
        return canvas.Take();
    }
    Canvas canvas(80, 80);
    DrawNote(canvas.Paint(), QRectF(14, 10, 60, 66), QColor(40, 120, 235));
    DrawStar(canvas.Paint(), QRectF(2, 2, 26, 26), QColor(250, 210, 30));
    return canvas.Take();
}

}  // namespace

// The count beside each name must match the indexes its function tells apart: VolumeArrow and
// Decoration handle 0 and 1, the others ignore the index.
ArtEntries RecordingEditorArtEntries() {
    return {
        {"CutImg", 1, Scissors, {}},
        {"VolUpDnBtn", 2, VolumeArrow, {}},
        {"TestPlayBtn", 1, PlayPicture, {}},
        {"RecdEditImage1", 2, Decoration, {}},
    };
}

}  // namespace art
