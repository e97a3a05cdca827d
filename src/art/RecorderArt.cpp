/*
 * Paints the recorder's icon, its button pictures and the two frames of a singing bird. Each
 * function fills a new Canvas of fixed size and returns its image, and RecorderArtEntries lists
 * them under their names. The microphone, the badge and the bird's note are borrowed from the
 * shared shapes, while the sliders, the tick and the bird are drawn here directly in pixels. The
 * named colours tie the pictures together, with the same red and blue used in more than one.
 */
#include "art/RecorderArt.h"

#include <QPainterPath>

#include "art/ArtCanvas.h"
#include "art/MusicShapes.h"
#include "art/ToolShapes.h"

namespace art {
namespace {

const QColor MIC_RED(230, 45, 50);
const QColor SLIDER_BLUE(60, 120, 230);
const QColor FINISH_GREEN(40, 190, 70);
const QColor BIRD_YELLOW(255, 205, 40);
const QColor BEAK_ORANGE(250, 140, 30);

QImage RecorderIcon(int) {
    Canvas canvas(32, 32);
    DrawMicrophone(canvas.Paint(), QRectF(2, 1, 28, 30), MIC_RED);
    return canvas.Take();
}

// Three mixer sliders: where the microphone's level is set.
QImage SourceButton(int) {
    Canvas canvas(32, 32);
    QPainter& painter = canvas.Paint();
    painter.setRenderHint(QPainter::Antialiasing);
    // Heights of the knobs' middles, one for each slider from left to right; a smaller number sits
    // higher. The first knob, at 20, covers 17 to 23.
    const qreal knobs[] = {20, 9, 15};
    for (int i = 0; i < 3; ++i) {
        const qreal x = 6 + i * 10;
        painter.setPen(QPen(INK, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x, 3), QPointF(x, 29));
        painter.setPen(Outline());
        // The middle slider, the one set highest, takes the microphone's red to stand out from the
        // blue pair.
        painter.setBrush(Glossy(i == 1 ? MIC_RED : SLIDER_BLUE));
        painter.drawRoundedRect(QRectF(x - 4, knobs[i] - 3, 8, 6), 2, 2);
    }
    return canvas.Take();
}

// A green badge with a tick: the recording is done.
QImage FinishPicture(int) {
    Canvas canvas(32, 32);
    QPainter& painter = canvas.Paint();
    DrawBadge(painter, QRectF(0.5, 0.5, 31, 31), FINISH_GREEN);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    // The tick turns at its lowest point, (14, 22), and the round join of the pen keeps that
    // corner soft.
    tick.moveTo(8, 16);
    tick.lineTo(14, 22);
    tick.lineTo(24, 10);
    painter.drawPath(tick);
    return canvas.Take();
}

// A round singing bird with its wing up (frame 0) or down (frame 1), and a note beside its beak.
QImage Bird(int frame) {
    Canvas canvas(128, 72);
    QPainter& painter = canvas.Paint();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Outline(1.5));
    painter.setBrush(Glossy(BIRD_YELLOW));
    painter.drawEllipse(QRectF(30, 22, 50, 40));
    // The head follows the body because the two overlap from 66 to 80 across, and its outline
    // should stay whole.
    painter.drawEllipse(QRectF(66, 12, 28, 26));
    QPolygonF beak;
    beak << QPointF(92, 22) << QPointF(106, 27) << QPointF(92, 31);
    painter.setBrush(BEAK_ORANGE);
    painter.drawPolygon(beak);
    painter.setBrush(INK);
    painter.drawEllipse(QRectF(81, 19, 5, 5));
    QPolygonF wing;
    // Only the wing and the note differ between frames, so the rest of the bird stays still when
    // they alternate. The wing's tip goes from y = 4 to y = 68.
    if (frame == 0) {
        wing << QPointF(40, 36) << QPointF(30, 4) << QPointF(62, 32);
    } else {
        wing << QPointF(40, 40) << QPointF(26, 68) << QPointF(62, 44);
    }
    painter.setBrush(Glossy(BIRD_YELLOW.darker(115)));
    painter.drawPolygon(wing);
    QPolygonF tail;
    tail << QPointF(32, 40) << QPointF(10, 32) << QPointF(14, 50);
    painter.drawPolygon(tail);
    // The note starts at x = 106, right at the tip of the beak, and drops 8 pixels in the second
    // frame.
    DrawNote(painter, QRectF(106, frame == 0 ? 2 : 10, 20, 26), SLIDER_BLUE);
    return canvas.Take();
}

}  // namespace

// AnimImg has two pictures to match the bird's frames 0 and 1; a further index would repeat the
// lowered wing.
ArtEntries RecorderArtEntries() {
    return {
        {"RecorderIcon", 1, RecorderIcon, {}},
        {"RecSrcBtn", 1, SourceButton, {}},
        {"FinishBtn", 1, FinishPicture, {}},
        {"AnimImg", 2, Bird, {}},
    };
}

}  // namespace art
