/*
 * Draws cheerful pictures such as stars, clouds and balloons into whatever box the caller gives. A
 * shape first sets up a UnitBox from the painter and the box, then uses coordinates laid out on a
 * square of about 0 to 100, so one set of numbers serves every size. Parts are painted from back
 * to front, with later ones hiding the joins of earlier ones. StarPoints serves the star and the
 * sun's rays, Face serves the sun and the smiley, and the rainbow calls DrawCloud for its feet.
 */
#include "art/FunShapes.h"

#include <QPainterPath>
#include <QtMath>

#include "art/ArtCanvas.h"

namespace art {

namespace {

// Walks round the centre, switching between the outer and inner radius, so a star of 5 points has
// 10 corners 36 degrees apart. The walk starts at minus 90 degrees, which is straight up because y
// grows downward.
QPolygonF StarPoints(QPointF centre, qreal outer, qreal inner, int points) {
    QPolygonF star;
    for (int i = 0; i < points * 2; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = -M_PI / 2 + i * M_PI / points;
        star << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
    }
    return star;
}

// Two dots and a smile: the face shared by the sun and the smiley.
void Face(QPainter& painter, QPointF centre, qreal size) {
    // Saved and restored because the pen and brush change here and the caller may go on drawing
    // with its own.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(INK);
    painter.drawEllipse(centre + QPointF(-size * 0.35, -size * 0.2), size * 0.1, size * 0.14);
    painter.drawEllipse(centre + QPointF(size * 0.35, -size * 0.2), size * 0.1, size * 0.14);
    QPen smile(INK, size * 0.1);
    smile.setCapStyle(Qt::RoundCap);
    painter.setPen(smile);
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From 200
    // degrees a sweep of 140 ends at 340 and passes the bottom, which makes a smile.
    painter.drawArc(QRectF(centre.x() - size * 0.45, centre.y() - size * 0.3, size * 0.9, size * 0.75),
                    200 * 16, 140 * 16);
    painter.restore();
}

}  // namespace

void DrawStar(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    painter.setPen(Outline(1.2));
    painter.setBrush(Glossy(colour));
    // The centre sits at 54 because the lower points reach less far than the top one: the star
    // then spans about 4 to 94 from top to bottom.
    painter.drawPolygon(StarPoints(QPointF(50, 54), 50, 21, 5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(QRectF(38, 30, 10, 14));
}

void DrawHeart(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    QPainterPath heart;
    heart.moveTo(50, 94);
    // The first two curves form the left half and the next two mirror them about x = 50, for
    // example 20 against 80. Change both sides together to keep the heart even.
    heart.cubicTo(20, 72, 2, 52, 4, 30);
    heart.cubicTo(6, 6, 40, 2, 50, 24);
    heart.cubicTo(60, 2, 94, 6, 96, 30);
    heart.cubicTo(98, 52, 80, 72, 50, 94);
    painter.setPen(Outline(1.2));
    painter.setBrush(Glossy(colour));
    painter.drawPath(heart);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(QRectF(18, 18, 14, 10));
}

// The colour is ignored but stays in the signature, so the function can sit in a table of shapes.
void DrawSun(QPainter& painter, const QRectF& box, const QColor&) {
    UnitBox unit(painter, box);
    painter.setPen(Outline(1.0));
    painter.setBrush(Glossy(QColor(255, 140, 20)));
    painter.drawPolygon(StarPoints(QPointF(50, 50), 50, 32, 12));
    painter.setBrush(Glossy(QColor(255, 215, 40)));
    // The disc's radius of 33 just covers the rays' inner corners at 32, so only the tips show.
    painter.drawEllipse(QPointF(50, 50), 33, 33);
    Face(painter, QPointF(50, 52), 36);
}

void DrawCloud(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    QPainterPath cloud;
    for (const QRectF& puff : {QRectF(4, 40, 40, 40), QRectF(22, 18, 46, 50), QRectF(52, 32, 42, 46)}) {
        QPainterPath round;
        round.addEllipse(puff);
        // The puffs are merged into one path so that the outline runs round the whole cloud; drawn
        // singly, each would show its rim inside it.
        cloud = cloud.united(round);
    }
    QPainterPath base;
    base.addRoundedRect(QRectF(16, 56, 70, 26), 12, 12);
    cloud = cloud.united(base);
    QLinearGradient fill(0, 20, 0, 85);
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, colour.lighter(170));
    painter.setPen(Outline(1.2));
    painter.setBrush(fill);
    painter.drawPath(cloud);
}

void DrawFlower(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    QPen stem(QColor(60, 160, 60), 6);
    painter.setPen(stem);
    // The stem goes first, since the lowest petal reaches down to 76 and has to cover its upper
    // end.
    painter.drawLine(QPointF(50, 56), QPointF(50, 98));
    painter.setPen(Outline(1.0));
    painter.setBrush(QColor(90, 190, 80));
    painter.drawEllipse(QRectF(50, 74, 24, 12));
    painter.setBrush(Glossy(colour));
    for (int petal = 0; petal < 6; ++petal) {
        // Restoring after each petal keeps the turns from adding up: petal 2 stands at 120
        // degrees, not at 0 plus 60 plus 120.
        painter.save();
        painter.translate(50, 38);
        painter.rotate(petal * 60);
        painter.drawEllipse(QRectF(-11, -38, 22, 30));
        painter.restore();
    }
    painter.setBrush(Glossy(QColor(255, 210, 40)));
    // Hides the petals' inner ends, which stop 8 from the centre while this disc reaches 13.
    painter.drawEllipse(QPointF(50, 38), 13, 13);
}

void DrawBalloon(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    painter.setPen(QPen(INK, 1.5));
    painter.setBrush(Qt::NoBrush);
    QPainterPath string;
    string.moveTo(50, 76);
    string.cubicTo(40, 84, 60, 90, 48, 100);
    painter.drawPath(string);
    painter.setPen(Outline(1.2));
    painter.setBrush(Glossy(colour));
    const QPointF knot[] = {{50, 72}, {44, 80}, {56, 80}};
    painter.drawPolygon(knot, 3);
    // The body comes after the knot and covers its tip, as it reaches down to 74 and the tip is at
    // 72.
    painter.drawEllipse(QRectF(20, 2, 60, 72));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(QRectF(32, 14, 10, 18));
}

void DrawRainbow(QPainter& painter, const QRectF& box, const QColor&) {
    UnitBox unit(painter, box);
    const QColor bands[] = {QColor(235, 50, 60), QColor(255, 150, 30), QColor(250, 220, 40),
                            QColor(70, 190, 70), QColor(50, 130, 235), QColor(150, 80, 210)};
    constexpr qreal BAND = 7.0;
    painter.setBrush(Qt::NoBrush);
    for (int band = 0; band < 6; ++band) {
        QPen pen(bands[band], BAND);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        // Each radius shrinks by exactly one pen width, 46, 39, 32 and so on to 11, so
        // neighbouring bands touch without gaps or overlap.
        const qreal radius = 46 - band * BAND;
        painter.drawArc(QRectF(50 - radius, 80 - radius, radius * 2, radius * 2), 0, 180 * 16);
    }
    // These boxes are in the rainbow's own coordinates. The clouds are painted last to hide the
    // flat feet of the outer bands.
    DrawCloud(painter, QRectF(-4, 62, 34, 34), QColor(170, 200, 255));
    DrawCloud(painter, QRectF(70, 62, 34, 34), QColor(170, 200, 255));
}

void DrawSmiley(QPainter& painter, const QRectF& box, const QColor& colour) {
    UnitBox unit(painter, box);
    painter.setPen(Outline(1.2));
    painter.setBrush(Glossy(colour));
    painter.drawEllipse(QRectF(4, 4, 92, 92));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 120, 140, 160));
    painter.drawEllipse(QRectF(14, 54, 16, 10));
    painter.drawEllipse(QRectF(70, 54, 16, 10));
    // Size 60 in a head of radius 46 puts the eyes at 29 and 71 across and the bottom of the mouth
    // at 79.
    Face(painter, QPointF(50, 52), 60);
}

}  // namespace art
