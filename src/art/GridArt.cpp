/*
 * Paints the strips that repeat sideways behind the track grid and over its painted runs. Lane
 * picks one of two backgrounds by index, while RunTile reads a row of RUN_STYLES and sets that
 * row's motif evenly across a shaded band. Both start from VerticalShade, whose colour does not
 * vary sideways, and both keep their pattern in step with the tile's width so the joins do not
 * show. GridArtEntries takes the number of run pictures from the table's own size.
 */
#include "art/GridArt.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>

#include "art/ArtCanvas.h"
#include "art/FunShapes.h"
#include "art/MusicShapes.h"

namespace art {

namespace {

// RecordedLane derives its wave from this width, so a new width stretches the wave but keeps the
// joins smooth.
constexpr int LANE_WIDTH = 250;
constexpr int LANE_HEIGHT = 42;
constexpr int RUN_HEIGHT = 32;

// Shading that only changes from top to bottom, so lanes and runs tile sideways without a seam.
void VerticalShade(QPainter& painter, int width, int height, const QColor& top, const QColor& bottom) {
    QLinearGradient shade(0, 0, 0, height);
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    painter.fillRect(QRect(0, 0, width, height), shade);
    // The edge rows are painted over the shade: a lighter one on top and a darker one below give
    // the strip a raised look.
    painter.fillRect(QRect(0, 0, width, 1), top.lighter(115));
    painter.fillRect(QRect(0, height - 1, width, 1), bottom.darker(130));
}

// A music track's lane is a five-line staff waiting for notes.
QImage MusicLane() {
    Canvas canvas(LANE_WIDTH, LANE_HEIGHT, Qt::white);
    QPainter& painter = canvas.Paint();
    VerticalShade(painter, LANE_WIDTH, LANE_HEIGHT, QColor(238, 242, 255), QColor(200, 212, 250));
    painter.setPen(QPen(QColor(150, 165, 230), 1));
    for (int line = 0; line < 5; ++line) {
        // The staff lines fall at 9, 15, 21, 27 and 33, with the middle one at half the lane's
        // height of 42.
        painter.drawLine(0, 9 + line * 6, LANE_WIDTH, 9 + line * 6);
    }
    return canvas.Take();
}

// A recorded track's lane carries a gentle voice wave; five whole waves fit the width, so it tiles.
QImage RecordedLane() {
    Canvas canvas(LANE_WIDTH, LANE_HEIGHT, Qt::white);
    QPainter& painter = canvas.Paint();
    VerticalShade(painter, LANE_WIDTH, LANE_HEIGHT, QColor(255, 238, 228), QColor(250, 200, 195));
    QPainterPath wave;
    constexpr qreal PERIOD = LANE_WIDTH / 5.0;
    wave.moveTo(0, LANE_HEIGHT / 2.0);
    // The last step includes the full width, where the sine is back at zero, so the wave ends at
    // height 21, just where the next tile begins. With a swing of 9 it stays between 12 and 30.
    for (int x = 1; x <= LANE_WIDTH; ++x) {
        wave.lineTo(x, LANE_HEIGHT / 2.0 - 9 * qSin(2 * M_PI * x / PERIOD));
    }
    painter.setPen(QPen(QColor(240, 150, 150), 2));
    // An open path would otherwise be filled between its curve and a straight line from end to
    // start.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wave);
    return canvas.Take();
}

// Index 0 is the music lane; any other index gives the recorded one.
QImage Lane(int index) { return index == 0 ? MusicLane() : RecordedLane(); }

// One bar of a voice level meter: a recorded run looks like a row of them.
void DrawSoundBar(QPainter& painter, const QRectF& box, const QColor& colour) {
    // Works directly in the box's pixels. A corner radius of half the width rounds the ends fully,
    // 1.5 for the 3-pixel bar.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(box, box.width() / 2, box.width() / 2);
    painter.restore();
}

// One row of the run table. Width is the tile's width in pixels and is shared out equally among
// Motifs copies of the shape, each MotifSize large; the two accents take turns.
struct RunStyle {
    int Width;
    QColor Band;
    Shape Motif;
    int Motifs;
    QSizeF MotifSize;
    QColor Accent[2];
};

// Run 0 belongs to recorded tracks; the others go round the music tracks by their number.
const RunStyle RUN_STYLES[] = {
    {8, QColor(235, 70, 60), DrawSoundBar, 1, {3, 22}, {QColor(255, 235, 225), QColor(255, 235, 225)}},
    {64, QColor(60, 120, 235), DrawNote, 2, {20, 26}, {QColor(255, 230, 50), Qt::white}},
    {160, QColor(140, 70, 210), DrawStar, 5, {24, 24}, {QColor(255, 220, 40), QColor(255, 130, 190)}},
    {110, QColor(50, 170, 70), DrawDrum, 3, {26, 26}, {QColor(240, 60, 60), QColor(255, 200, 40)}},
    {64, QColor(255, 140, 30), DrawHeart, 2, {22, 22}, {QColor(235, 40, 80), QColor(255, 240, 120)}},
    {64, QColor(240, 80, 160), DrawFlower, 2, {22, 28}, {QColor(255, 240, 90), QColor(120, 200, 255)}},
    {64, QColor(30, 170, 180), DrawBeamedNotes, 2, {24, 24}, {QColor(255, 240, 120), QColor(255, 150, 200)}},
    {64, QColor(245, 200, 30), DrawBell, 2, {22, 26}, {QColor(60, 130, 240), QColor(235, 60, 70)}},
    {64, QColor(230, 50, 60), DrawStar, 2, {24, 24}, {QColor(255, 230, 50), Qt::white}},
    {68, QColor(80, 180, 250), DrawBalloon, 2, {20, 28}, {QColor(255, 90, 120), QColor(255, 210, 40)}},
    {68, QColor(130, 200, 40), DrawSmiley, 2, {24, 24}, {QColor(255, 215, 40), QColor(255, 150, 60)}},
};

// The index goes straight into the table without a range check, so it must stay below the number
// of rows.
QImage RunTile(int index) {
    const RunStyle& style = RUN_STYLES[index];
    Canvas canvas(style.Width, RUN_HEIGHT, Qt::white);
    QPainter& painter = canvas.Paint();
    VerticalShade(painter, style.Width, RUN_HEIGHT, style.Band.lighter(135), style.Band.darker(115));
    // The cast keeps the fraction: 110 pixels for 3 drums give slots of 36.67, not 36.
    const qreal slot = qreal(style.Width) / style.Motifs;
    for (int motif = 0; motif < style.Motifs; ++motif) {
        // Motifs sit in the middle of their slots, so the spacing carries on across a join. In a
        // 64-pixel tile with two motifs the centres are 16 and 48, and the next tile's first lies
        // at 80, again 32 further on.
        const QPointF centre(slot * (motif + 0.5), RUN_HEIGHT / 2.0);
        const QRectF box(centre - QPointF(style.MotifSize.width() / 2, style.MotifSize.height() / 2),
                         style.MotifSize);
        style.Motif(painter, box, style.Accent[motif % 2]);
    }
    return canvas.Take();
}

}  // namespace

ArtEntries GridArtEntries() {
    return {
        {"TrackBlankPic", 2, Lane, {}},
        {"TrackDrawnPic", sizeof(RUN_STYLES) / sizeof(RUN_STYLES[0]), RunTile, {}},
    };
}

}  // namespace art
