/*
 * Draws the tool-bar buttons, track buttons, small icons and mouse pointers, and lists them by
 * name for the catalogue. A few helpers each fix one layout, such as icon with word, sign on a
 * badge or icon with plus on a panel, and take the shape to draw as a function with its colour.
 * Each helper paints on a Canvas of its own and returns the finished image. The list holds
 * functions rather than pictures, so making it draws nothing.
 */
#include "art/ButtonArt.h"

#include "art/ArtCanvas.h"
#include "art/FunShapes.h"
#include "art/MusicShapes.h"
#include "art/ToolShapes.h"

namespace art {

namespace {

const QColor PLAY_GREEN(40, 190, 70);
const QColor STOP_RED(230, 45, 50);
const QColor PAINT_RED(235, 40, 60);
const QColor ERASER_BLUE(70, 140, 240);
const QColor CAPTION_BLUE = VbColor(0xC00000);

// Supplies the "?" so that the badge takes the same three arguments as the other shapes and can be
// passed to WordButton as an icon.
void DrawQuestionBadge(QPainter& painter, const QRectF& box, const QColor& colour) {
    DrawGlyphBadge(painter, box, colour, "?");
}

// A tool-bar picture: the icon on the left, its word beside it.
QImage WordButton(int width, Shape icon, const QColor& colour, const QString& word) {
    Canvas canvas(width, 32);
    QPainter& painter = canvas.Paint();
    icon(painter, QRectF(1, 2, 28, 28), colour);
    // The word gets what is left of the icon up to the right edge: 38 pixels on a 68-pixel button.
    // FittedText shrinks it from 15 pixels if it is wider than that.
    FittedText(painter, QRectF(30, 3, width - 30, 26), word, ComicFont(15), CAPTION_BLUE);
    return canvas.Take();
}

QImage BadgeIcon(const QColor& badge, Shape sign, const QColor& signColour) {
    Canvas canvas(32, 32);
    QPainter& painter = canvas.Paint();
    DrawBadge(painter, QRectF(0.5, 0.5, 31, 31), badge);
    // The sign goes on after the badge, which would otherwise cover it. Its 18-pixel box leaves 7
    // pixels on each side of the 32-pixel picture.
    sign(painter, QRectF(7, 7, 18, 18), signColour);
    return canvas.Take();
}

QImage ShapeIcon(int width, int height, Shape shape, const QColor& colour, const QRectF& box) {
    Canvas canvas(width, height);
    shape(canvas.Paint(), box, colour);
    return canvas.Take();
}

// The unused index gives the function the signature of ArtEntry::Build, so the list can name it
// directly. The two paint spots come first so that the brush lies over them.
QImage BrushIcon(int) {
    Canvas canvas(32, 32);
    QPainter& painter = canvas.Paint();
    painter.setPen(Qt::NoPen);
    painter.setBrush(PAINT_RED.lighter(130));
    painter.drawEllipse(QRectF(0, 22, 14, 9));
    painter.drawEllipse(QRectF(10, 27, 6, 4));
    DrawBrush(painter, QRectF(2, 0, 30, 30), PAINT_RED);
    return canvas.Take();
}

QImage EraserIcon(int) {
    Canvas canvas(32, 32);
    QPainter& painter = canvas.Paint();
    DrawStar(painter, QRectF(0, 20, 11, 11), QColor(255, 220, 40));
    // This box reaches one pixel beyond the top and right edges of the canvas; whatever the shape
    // paints out there is cut off.
    DrawEraser(painter, QRectF(2, -1, 31, 31), ERASER_BLUE);
    return canvas.Take();
}

// The tool alone on a clear ground with a white rim; the hot spot sits on the tool's working end.
const QRectF POINTER_BOX(1, 1, 30, 30);

// Converts a point on the tool's 100-unit grid to a whole pixel of the pointer picture: (50, 50)
// becomes 1 + 50 * 30 / 100 = 16 both ways. It uses the same box as Pointer, so the hot spot
// follows the drawing if the box changes.
QPoint PointerHotSpot(QPointF unitPoint) {
    return QPointF(POINTER_BOX.left() + unitPoint.x() * POINTER_BOX.width() / 100,
                   POINTER_BOX.top() + unitPoint.y() * POINTER_BOX.height() / 100)
        .toPoint();
}

// The one-pixel margin of POINTER_BOX leaves room for the rim, since WithHalo does not enlarge the
// image.
QImage Pointer(Shape tool, const QColor& colour) {
    Canvas canvas(32, 32);
    tool(canvas.Paint(), POINTER_BOX, colour);
    return WithHalo(canvas.Take());
}

QImage AddButton(const QColor& panel, Shape icon, const QColor& iconColour) {
    Canvas canvas(68, 38);
    QPainter& painter = canvas.Paint();
    GlossyPanel(painter, QRectF(0.5, 0.5, 67, 37), 9, panel);
    icon(painter, QRectF(7, 4, 28, 30), iconColour);
    DrawPlus(painter, QRectF(38, 7, 24, 24), PLAY_GREEN);
    return canvas.Take();
}

// A microphone singing out sound waves.
QImage RecordButton(int) {
    Canvas canvas(72, 32);
    QPainter& painter = canvas.Paint();
    GlossyPanel(painter, QRectF(0.5, 0.5, 71, 31), 12, STOP_RED);
    DrawMicrophone(painter, QRectF(6, 2, 24, 28), QColor(255, 215, 40));
    QPen wave(Qt::white, 3);
    wave.setCapStyle(Qt::RoundCap);
    painter.setPen(wave);
    painter.setBrush(Qt::NoBrush);
    for (int radius = 8; radius <= 26; radius += 9) {
        // Qt counts arc angles in sixteenths of a degree from three o'clock, so each arc runs from
        // -45 to +45 degrees and opens to the right. The radii are 8, 17 and 26 around the point
        // (26, 14); the largest reaches x = 52, and its upper end runs off the top of the canvas.
        painter.drawArc(QRectF(26 - radius, 14 - radius, radius * 2, radius * 2), -45 * 16, 90 * 16);
    }
    return canvas.Take();
}

}  // namespace

ArtEntries ButtonArtEntries() {
    // Every family here has a single picture, so the functions ignore their index. Only the two
    // pointers carry a hot spot, worked out when the list is made; the other entries leave it at
    // (0, 0). The names are the keys ArtImage searches for, so a renamed entry makes calls with
    // the old name throw.
    return {
        {"NewBtn", 1, [](int) { return WordButton(68, DrawPaper, QColor(255, 200, 30), "New"); }, {}},
        {"OpenBtn", 1, [](int) { return WordButton(68, DrawFolder, QColor(255, 185, 40), "Open"); }, {}},
        {"SaveBtn", 1, [](int) { return WordButton(68, DrawDisk, QColor(60, 120, 230), "Save"); }, {}},
        {"SavWavBtn", 1, [](int) { return BadgeIcon(QColor(60, 120, 230), DrawNote, Qt::white); }, {}},
        {"HelpBtn", 1, [](int) { return WordButton(68, DrawQuestionBadge, PLAY_GREEN, "Help"); }, {}},
        {"AboutBtn", 1, [](int) { return WordButton(69, DrawSmiley, QColor(255, 210, 40), "About"); }, {}},
        {"PlayAllBtn",
         1,
         [](int) { return BadgeIcon(PLAY_GREEN, DrawPlayTriangle, QColor(255, 230, 60)); },
         {}},
        {"PlayStopBtn", 1, [](int) { return BadgeIcon(STOP_RED, DrawStopSquare, Qt::white); }, {}},
        {"BrushBtn", 1, BrushIcon, {}},
        {"EraserBtn", 1, EraserIcon, {}},
        {"BrushPointer", 1, [](int) { return Pointer(DrawBrush, PAINT_RED); }, PointerHotSpot(BrushTip())},
        {"EraserPointer", 1, [](int) { return Pointer(DrawEraser, ERASER_BLUE); },
         PointerHotSpot(EraserEdge())},
        {"TrackAddBtn",
         1,
         [](int) { return AddButton(QColor(150, 200, 255), DrawNote, QColor(40, 90, 230)); },
         {}},
        {"TrackAddRecBtn",
         1,
         [](int) { return AddButton(QColor(255, 170, 180), DrawMicrophone, STOP_RED); },
         {}},
        {"RecordButtonPic", 1, RecordButton, {}},
        {"DeletePic",
         1,
         [](int) { return ShapeIcon(16, 16, DrawBin, STOP_RED, QRectF(1.5, 0.5, 13, 15)); },
         {}},
        {"PlayPic",
         1,
         [](int) { return ShapeIcon(32, 32, DrawPlayTriangle, PLAY_GREEN, QRectF(2, 2, 28, 28)); },
         {}},
    };
}

}  // namespace art
