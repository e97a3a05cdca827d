/*
 * Vector drawings of tools, signs and file symbols, usable at any size. Most functions put a
 * UnitBox over the caller's box, then paint in 100-unit coordinates from back to front, so the
 * order of the draw calls decides what covers what. The brush and eraser share one tilted pose
 * with the functions that report their working ends, which keeps hot spot and picture together.
 * DrawGlyphBadge builds on DrawBadge, but places its text in the caller's own coordinates.
 */
#include "art/ToolShapes.h"

#include <QPainterPath>
#include <QTransform>

#include "art/ArtCanvas.h"

namespace art {

namespace {

// Both tools lean the same way, working end to the bottom left, like a tool held in the right hand.
QTransform ToolPose() { return QTransform().translate(50, 50).rotate(45); }

// Both lengths run along the tool's own axis from its centre, before the pose is applied. Drawing
// and hot spot read the same constant, so changing one moves both.
constexpr qreal BRUSH_TIP_Y = 62;
constexpr qreal ERASER_HALF_LENGTH = 40;

// Round caps reach half the width beyond each end point. The pen stays set on the painter
// afterwards.
void ThickLine(QPainter& painter, QPointF from, QPointF to, const QColor& colour, qreal width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(from, to);
}

// A white sign with a dark rim: the sign is drawn twice, wide in ink, then narrower in its colour.
void RimmedLines(QPainter& painter, const QLineF* lines, int count, const QColor& colour) {
    // All the dark lines go down before any coloured one. Finishing one line at a time would lay
    // the second line's rim across the first line's colour where they cross. The rim is (22 - 14)
    // / 2 = 4 units wide.
    for (int i = 0; i < count; ++i) {
        ThickLine(painter, lines[i].p1(), lines[i].p2(), INK, 22);
    }
    for (int i = 0; i < count; ++i) {
        ThickLine(painter, lines[i].p1(), lines[i].p2(), colour, 14);
    }
}

}  // namespace

// The pose turns the point first and then shifts it to the centre: (0, 62) becomes about (-43.8,
// 43.8) and then (6.2, 93.8), near the bottom left corner.
QPointF BrushTip() { return ToolPose().map(QPointF(0, BRUSH_TIP_Y)); }

// By the same route (0, 40) ends at about (21.7, 78.3), the middle of the eraser's lower edge.
QPointF EraserEdge() { return ToolPose().map(QPointF(0, ERASER_HALF_LENGTH)); }

void DrawBrush(QPainter& painter, const QRectF& box, const QColor& paint) {
    UnitBox unit(painter, box);
    // The pose is combined with the grid mapping, so from here on the origin is the tool's centre
    // and positive y points to the working end.
    painter.setTransform(ToolPose(), true);
    painter.setPen(Outline(1.1));
    painter.setBrush(Glossy(QColor(200, 120, 50)));
    painter.drawRoundedRect(QRectF(-8, -62, 16, 60), 8, 8);
    painter.setBrush(QColor(200, 205, 220));
    painter.drawRect(QRectF(-10, -6, 20, 16));
    QPainterPath bristles;
    bristles.moveTo(-10, 10);
    // The two curves mirror each other and meet at the tip that BrushTip reports.
    bristles.cubicTo(-16, 30, -8, 48, 0, BRUSH_TIP_Y);
    bristles.cubicTo(8, 48, 16, 30, 10, 10);
    bristles.closeSubpath();
    painter.setBrush(paint);
    painter.drawPath(bristles);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 120));
    painter.drawRoundedRect(QRectF(-5, -56, 4, 46), 2, 2);
}

void DrawEraser(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    painter.setTransform(ToolPose(), true);
    painter.setPen(Outline(1.1));
    painter.setBrush(QColor(255, 150, 170));
    painter.drawRoundedRect(QRectF(-22, -ERASER_HALF_LENGTH, 44, ERASER_HALF_LENGTH * 2), 8, 8);
    painter.setBrush(Glossy(colour));
    // The coloured sleeve covers the pink body from -40 to 4, since 40 * 1.1 = 44 units, and
    // leaves the pink bare from 4 to 40 at the working end.
    painter.drawRoundedRect(QRectF(-22, -ERASER_HALF_LENGTH, 44, ERASER_HALF_LENGTH * 1.1), 8, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 130));
    painter.drawRoundedRect(QRectF(-16, -34, 8, 34), 4, 4);
}

void DrawBin(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    painter.setPen(Outline(1.0));
    painter.setBrush(Glossy(colour));
    const QPointF body[] = {{16, 26}, {84, 26}, {76, 96}, {24, 96}};
    painter.drawPolygon(body, 4);
    // The lid spans y 12 to 26 and so sits exactly on the body's top edge; the handle after it
    // ends at 14, overlapping the lid by 2 units so that no gap shows.
    painter.drawRoundedRect(QRectF(8, 12, 84, 14), 4, 4);
    painter.drawRoundedRect(QRectF(36, 2, 28, 12), 4, 4);
    QPen groove(colour.lighter(170), 6);
    groove.setCapStyle(Qt::RoundCap);
    painter.setPen(groove);
    for (qreal x : {36.0, 50.0, 64.0}) {
        painter.drawLine(QPointF(x, 38), QPointF(x, 84));
    }
}

void DrawPlayTriangle(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    painter.setPen(Outline(1.2));
    painter.setBrush(Glossy(colour));
    const QPointF triangle[] = {{24, 10}, {90, 50}, {24, 90}};
    painter.drawPolygon(triangle, 3);
}

void DrawStopSquare(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    painter.setPen(Outline(1.2));
    painter.setBrush(Glossy(colour));
    painter.drawRoundedRect(QRectF(14, 14, 72, 72), 10, 10);
}

void DrawCross(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    // The ends stay 22 units from the edges because the round caps of the dark rim add 11 more.
    const QLineF lines[] = {{22, 22, 78, 78}, {78, 22, 22, 78}};
    RimmedLines(painter, lines, 2, colour);
}

void DrawPlus(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    const QLineF lines[] = {{50, 16, 50, 84}, {16, 50, 84, 50}};
    RimmedLines(painter, lines, 2, colour);
}

void DrawBadge(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    // The gradient's centre lies up and left of the disc's centre at (50, 50), so the light seems
    // to come from there and the far rim darkens.
    QRadialGradient fill(QPointF(40, 30), 70);
    fill.setColorAt(0, colour.lighter(150));
    fill.setColorAt(0.6, colour);
    fill.setColorAt(1, colour.darker(150));
    painter.setPen(Outline(1.2));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(3, 3, 94, 94));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 100));
    painter.drawEllipse(QRectF(22, 8, 56, 30));
}

void DrawPaper(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    const QPointF sheet[] = {{16, 4}, {64, 4}, {86, 26}, {86, 96}, {16, 96}};
    painter.setPen(Outline(1.2));
    painter.setBrush(Qt::white);
    painter.drawPolygon(sheet, 5);
    // The sheet's outline cuts its top right corner from (64, 4) to (86, 26); this triangle lies
    // just inside that cut and reads as the corner turned down.
    const QPointF fold[] = {{64, 4}, {64, 26}, {86, 26}};
    painter.setBrush(QColor(215, 220, 240));
    painter.drawPolygon(fold, 3);
    painter.setPen(QPen(QColor(150, 180, 230), 3));
    for (qreal y : {44.0, 58.0, 72.0}) {
        painter.drawLine(QPointF(26, y), QPointF(76, y));
    }
    painter.setPen(Outline(1.0));
    painter.setBrush(colour);
    // The main colour appears only in this eight-point star, painted last so that it lies over the
    // sheet's top left corner.
    const QPointF sparkle[] = {{24, 4}, {28, 16}, {40, 20}, {28, 24}, {24, 36}, {20, 24}, {8, 20}, {20, 16}};
    painter.drawPolygon(sparkle, 8);
}

void DrawFolder(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    painter.setPen(Outline(1.2));
    painter.setBrush(colour.darker(125));
    const QPointF back[] = {{4, 16}, {36, 16}, {44, 26}, {90, 26}, {90, 88}, {4, 88}};
    painter.drawPolygon(back, 6);
    // The white sheet goes between back and front: it spans y 30 to 70, and the front painted
    // later hides it from 44 down, leaving 14 units in sight.
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(14, 30, 66, 40));
    painter.setBrush(Glossy(colour));
    const QPointF front[] = {{4, 44}, {96, 44}, {88, 88}, {4, 88}};
    painter.drawPolygon(front, 4);
}

void DrawDisk(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    painter.setPen(Outline(1.2));
    painter.setBrush(Glossy(colour));
    painter.drawRoundedRect(QRectF(6, 6, 88, 88), 8, 8);
    painter.setBrush(QColor(215, 220, 230));
    painter.drawRect(QRectF(26, 6, 48, 30));
    painter.setBrush(colour.darker(150));
    painter.drawRect(QRectF(56, 12, 10, 18));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(18, 50, 64, 38), 4, 4);
    painter.setPen(QPen(QColor(240, 90, 90), 3));
    painter.drawLine(QPointF(26, 62), QPointF(74, 62));
    painter.drawLine(QPointF(26, 74), QPointF(64, 74));
}

void DrawGlyphBadge(QPainter& painter, const QRectF& box, const QColor& colour, const QString& glyph) {
    DrawBadge(painter, box, colour);
    // The text is laid out in the caller's units. For a box 20 high and 20 wide the sides move in
    // by 2, the top moves down by 1 and the font gets size 16; the fraction is cut off.
    const QRectF inner = box.adjusted(box.width() * 0.1, box.height() * 0.05, -box.width() * 0.1, 0);
    QFont font = ComicFont(static_cast<int>(box.height() * 0.8));
    // Font and pen are put back afterwards, so the caller's text settings survive.
    painter.save();
    painter.setFont(font);
    painter.setPen(INK);
    // The dark copy, one unit right and down, is a shadow that keeps the white character readable
    // on light colours; it must be drawn first.
    painter.drawText(inner.translated(1, 1), Qt::AlignCenter, glyph);
    painter.setPen(Qt::white);
    painter.drawText(inner, Qt::AlignCenter, glyph);
    painter.restore();
}

}  // namespace art
