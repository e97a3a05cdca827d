/*
 * Draws notes and instruments into a caller's box, using a UnitBox and coordinates on a square of
 * about 0 to 100. Pieces that should look like one body are united into a single path before being
 * outlined; separate parts are layered from back to front instead. NoteHead supplies the tilted
 * ovals of both note shapes, and Stick draws the beaters of the drum and the xylophone. Most
 * shapes take the caller's colour as their main fill, but the microphone uses it for its band
 * alone and the xylophone ignores it.
 */
#include "art/MusicShapes.h"

#include <QPainterPath>
#include <QTransform>
#include <tuple>

#include "art/ArtCanvas.h"

namespace art {

namespace {

// Note heads lean a little, as in handwritten music.
QPainterPath NoteHead(QPointF centre, qreal rx, qreal ry) {
    // The oval is built round the origin, and Qt applies the last added step first: it tilts about
    // its own middle, then moves to the centre. In the other order the centre itself would swing
    // away.
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), rx, ry);
    return QTransform().translate(centre.x(), centre.y()).rotate(-22).map(head);
}

// Two crossing sticks above a drum, and the mallets of a xylophone.
void Stick(QPainter& painter, QPointF from, QPointF to) {
    // The direction matters, because the round knob sits at the second point. Pen and brush are
    // put back afterwards for the caller.
    painter.save();
    QPen wood(QColor(150, 90, 40), 5);
    wood.setCapStyle(Qt::RoundCap);
    painter.setPen(wood);
    painter.drawLine(from, to);
    painter.setPen(Outline(1.0));
    painter.setBrush(QColor(250, 230, 200));
    painter.drawEllipse(to, 6, 6);
    painter.restore();
}

}  // namespace

void DrawNote(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    QPainterPath note;
    note.addRect(QRectF(50, 8, 9, 74));
    QPainterPath flag;
    flag.moveTo(55, 8);
    flag.cubicTo(70, 22, 96, 30, 84, 62);
    flag.cubicTo(86, 40, 70, 36, 58, 32);
    flag.closeSubpath();
    // Uniting stem, flag and head gives one outline round the whole note, with no lines where the
    // parts overlap.
    note = note.united(flag);
    note = note.united(NoteHead(QPointF(37, 80), 22, 15));
    painter.setPen(Outline(1.2));
    painter.setBrush(Glossy(colour));
    painter.drawPath(note);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawPath(NoteHead(QPointF(30, 76), 7, 4));
}

void DrawBeamedNotes(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    // The second note is the first moved 47 right and 10 up, stem and head alike. The beam follows
    // that slope, so moving one note means moving its stem, its head and the beam's end together.
    QPainterPath notes;
    notes.addRect(QRectF(37, 20, 8, 62));
    notes.addRect(QRectF(84, 10, 8, 62));
    QPainterPath beam;
    beam.moveTo(37, 20);
    beam.lineTo(92, 8);
    beam.lineTo(92, 24);
    beam.lineTo(37, 36);
    beam.closeSubpath();
    notes = notes.united(beam);
    notes = notes.united(NoteHead(QPointF(26, 82), 19, 13));
    notes = notes.united(NoteHead(QPointF(73, 72), 19, 13));
    painter.setPen(Outline(1.2));
    painter.setBrush(Glossy(colour));
    painter.drawPath(notes);
}

void DrawDrum(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    // The sticks come first so that the drum's skin, painted last, overlaps their lower ends.
    Stick(painter, QPointF(42, 36), QPointF(12, 8));
    Stick(painter, QPointF(58, 36), QPointF(88, 8));
    QPainterPath body;
    body.moveTo(10, 46);
    body.lineTo(10, 82);
    // Begins at the left side, where the line above ended, and sweeps 180 degrees through the
    // bottom at y = 94 to the right side, which gives the drum a rounded base.
    body.arcTo(QRectF(10, 70, 80, 24), 180, 180);
    body.lineTo(90, 46);
    body.closeSubpath();
    painter.setPen(Outline(1.2));
    painter.setBrush(Glossy(colour));
    painter.drawPath(body);
    QPen string(QColor(255, 255, 255), 3);
    string.setJoinStyle(Qt::RoundJoin);
    painter.setPen(string);
    const QPointF zigzag[] = {{14, 58}, {28, 84}, {42, 58}, {56, 86}, {70, 58}, {84, 84}};
    painter.drawPolyline(zigzag, 6);
    painter.setPen(Outline(1.2));
    painter.setBrush(QColor(255, 244, 214));
    painter.drawEllipse(QRectF(10, 36, 80, 22));
}

void DrawMicrophone(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    QPen stand(INK, 6);
    stand.setCapStyle(Qt::RoundCap);
    painter.setPen(stand);
    painter.setBrush(Qt::NoBrush);
    // The lower half of an ellipse makes a cradle whose lowest point, y = 74, is where the pole
    // starts.
    painter.drawArc(QRectF(20, 22, 60, 52), 180 * 16, 180 * 16);
    painter.drawLine(QPointF(50, 74), QPointF(50, 90));
    painter.drawLine(QPointF(32, 92), QPointF(68, 92));
    painter.setPen(Outline(1.2));
    painter.setBrush(Glossy(QColor(190, 195, 210)));
    // A radius of 19 is half the width of 38, so the top and bottom are full half circles.
    painter.drawRoundedRect(QRectF(31, 4, 38, 58), 19, 19);
    painter.setPen(QPen(QColor(110, 115, 140), 2));
    // Gives three grille lines, at 14, 21 and 28, all above the coloured band that starts at 40.
    for (int y = 14; y <= 34; y += 7) {
        painter.drawLine(QPointF(36, y), QPointF(64, y));
    }
    painter.setPen(Outline(1.0));
    painter.setBrush(colour);
    painter.drawRect(QRectF(31, 40, 38, 8));
}

void DrawBell(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    painter.setPen(Outline(1.2));
    painter.setBrush(Glossy(colour.darker(120)));
    // The clapper is painted before the bell, whose rim at y = 84 hides its top and leaves the
    // lower part hanging out.
    painter.drawEllipse(QRectF(42, 80, 16, 16));
    QPainterPath bell;
    bell.moveTo(50, 12);
    bell.cubicTo(22, 12, 26, 60, 8, 84);
    bell.lineTo(92, 84);
    bell.cubicTo(74, 60, 78, 12, 50, 12);
    painter.setBrush(Glossy(colour));
    painter.drawPath(bell);
    painter.drawEllipse(QRectF(43, 2, 14, 12));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 140));
    painter.drawEllipse(QRectF(32, 24, 8, 30));
}

void DrawKeys(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    painter.setPen(Outline(1.2));
    painter.setBrush(Glossy(colour));
    painter.drawRoundedRect(QRectF(2, 14, 96, 74), 8, 8);
    constexpr int WHITE_KEYS = 7;
    const qreal keyWidth = 88.0 / WHITE_KEYS;
    painter.setBrush(Qt::white);
    for (int key = 0; key < WHITE_KEYS; ++key) {
        painter.drawRect(QRectF(6 + key * keyWidth, 30, keyWidth, 54));
    }
    painter.setBrush(INK);
    // Each number is the white key whose left edge the black key straddles. Edge 3 has none, which
    // gives the groups of two and three of a real octave starting at C. They must follow the white
    // keys, which would otherwise cover them.
    for (int key : {1, 2, 4, 5, 6}) {
        painter.drawRect(QRectF(6 + key * keyWidth - keyWidth * 0.3, 30, keyWidth * 0.6, 32));
    }
}

// The colour is unused, since the bars have their own; the parameter keeps the signature common to
// the shapes.
void DrawXylophone(QPainter& painter, const QRectF& box, const QColor&) {
    UnitBox unit(painter, box);
    const QColor bars[] = {QColor(235, 50, 60), QColor(255, 150, 30), QColor(250, 215, 40),
                           QColor(70, 190, 70), QColor(50, 130, 235), QColor(150, 80, 210)};
    painter.setPen(Outline(1.0));
    for (int bar = 0; bar < 6; ++bar) {
        // Each bar loses 4 at both ends, so they shorten from 62 to 22 while all stay centred on y
        // = 61.
        const qreal inset = bar * 4.0;
        painter.setBrush(bars[bar]);
        painter.drawRoundedRect(QRectF(4 + bar * 15.5, 30 + inset, 13, 62 - inset * 2), 3, 3);
    }
    Stick(painter, QPointF(30, 96), QPointF(48, 18));
    Stick(painter, QPointF(78, 96), QPointF(66, 20));
}

void DrawMaraca(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    // The second maraca's hue lies 150 degrees further round the wheel, wrapping at 360: 300
    // becomes 90. A grey has hue -1 in Qt and gives 149, which is still valid, and its zero
    // saturation keeps it grey.
    const QColor partner =
        QColor::fromHsv((colour.hsvHue() + 150) % 360, colour.hsvSaturation(), colour.value());
    for (const auto& [x, tilt, shell] : {std::tuple(34, -22, partner), std::tuple(66, 22, colour)}) {
        painter.save();
        // Each maraca is drawn upright about its own origin, then tilted outward. The handles'
        // lower ends swing inward to about 49 and 51, so they meet near the middle.
        painter.translate(x, 58);
        painter.rotate(tilt);
        painter.setPen(Outline(1.1));
        painter.setBrush(QColor(170, 105, 50));
        painter.drawRoundedRect(QRectF(-5, -6, 10, 46), 5, 5);
        painter.setBrush(Glossy(shell));
        // Painted after the handle to cover its upper end, which reaches into the shell.
        painter.drawEllipse(QRectF(-19, -54, 38, 50));
        QPen band(QColor(255, 240, 120), 4);
        band.setJoinStyle(Qt::RoundJoin);
        painter.setPen(band);
        const QPointF zigzag[] = {{-16, -30}, {-8, -36}, {0, -30}, {8, -36}, {16, -30}};
        painter.drawPolyline(zigzag, 5);
        painter.restore();
    }
}

}  // namespace art
