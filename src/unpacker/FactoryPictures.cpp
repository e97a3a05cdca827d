/*
 * Draws the small pictures of the factory beats and stars and puts the whole factory library
 * together. For a beat, the canvas is filled with the colour of its kind, then its name picks a
 * drawing function from a table, which paints on a 100 x 100 grid scaled into the picture. A star
 * is plotted straight in pixels from its steps. Both finished images go through ToPicture. The
 * drawing functions share one painter, and a pen or brush set by a helper stays in force for the
 * shapes that follow, so the order of calls inside a drawing matters.
 */
#include "unpacker/FactoryPictures.h"

#include <QPainterPath>
#include <algorithm>
#include <map>

#include "art/ArtCanvas.h"
#include "art/FunShapes.h"
#include "art/MusicShapes.h"
#include "unpacker/FactorySong.h"
#include "unpacker/FactoryStars.h"

namespace {
using art::Glossy;
using art::Outline;
using art::UnitBox;

// The star picture also uses fixed pixel positions, such as 25 for the lowest dot and 30 for the
// end of the ticks, so they have to change along with this size.
constexpr int SIZE = 32;
const QRectF WHOLE(0, 0, SIZE, SIZE);

QColor Rgb(int r, int g, int b) { return QColor(r, g, b); }

// Each drawing works on a 100 x 100 grid.
using Drawing = void (*)(QPainter& painter);

// Leaves its outline pen set, which DrawAlarm uses for the clock face.
void Ring(QPainter& p, QRectF r, QColor fill) {
    p.setPen(Outline(1.0));
    p.setBrush(Glossy(fill));
    p.drawEllipse(r);
}

void Stand(QPainter& p, qreal top) {
    QPen pole(Rgb(90, 90, 110), 5);
    pole.setCapStyle(Qt::RoundCap);
    p.setPen(pole);
    p.drawLine(QPointF(50, top), QPointF(50, 94));
    p.drawLine(QPointF(30, 94), QPointF(70, 94));
}

// The origin moves to the middle of the cymbal so that the tilt turns it about its own centre.
// Positive angles turn clockwise, so a negative tilt raises the right edge. Save and restore keep
// this from shifting later shapes.
void Cymbal(QPainter& p, qreal y, qreal tilt, QColor gold) {
    p.save();
    p.translate(50, y);
    p.rotate(tilt);
    p.setPen(Outline(1.0));
    p.setBrush(Glossy(gold));
    p.drawEllipse(QRectF(-44, -9, 88, 18));
    p.setBrush(gold.darker(130));
    p.drawEllipse(QRectF(-7, -5, 14, 8));
    p.restore();
}

void DrawKick(QPainter& p) {
    Ring(p, QRectF(8, 8, 84, 84), Rgb(220, 40, 60));
    p.setPen(Outline(1.0));
    p.setBrush(Rgb(255, 246, 220));
    p.drawEllipse(QRectF(20, 20, 60, 60));
    art::DrawStar(p, QRectF(32, 32, 36, 36), Rgb(255, 200, 40));
}
void DrawSnare(QPainter& p) { art::DrawDrum(p, QRectF(0, 0, 100, 100), Rgb(40, 150, 240)); }
void DrawLowTom(QPainter& p) { art::DrawDrum(p, QRectF(0, 4, 100, 96), Rgb(140, 70, 210)); }
void DrawHighTom(QPainter& p) { art::DrawDrum(p, QRectF(16, 24, 68, 68), Rgb(250, 140, 30)); }

void DrawClosedHat(QPainter& p) {
    // The stand comes first so that the cymbals cover the pole where they cross it.
    Stand(p, 40);
    Cymbal(p, 36, 0, Rgb(250, 200, 50));
    Cymbal(p, 44, 0, Rgb(240, 180, 40));
}
void DrawOpenHat(QPainter& p) {
    Stand(p, 30);
    // The cymbals sit 28 apart here against 8 in the closed hat, and the upper one is tilted,
    // which tells the two pictures apart.
    Cymbal(p, 24, -6, Rgb(250, 200, 50));
    Cymbal(p, 52, 0, Rgb(240, 180, 40));
}
void DrawCymbal(QPainter& p) {
    Stand(p, 40);
    Cymbal(p, 36, -16, Rgb(255, 190, 30));
    QPen shine(Rgb(255, 255, 255), 3);
    p.setPen(shine);
    p.drawLine(QPointF(14, 14), QPointF(24, 22));
    p.drawLine(QPointF(84, 6), QPointF(76, 16));
}

// A hand seen from the front, fingers up.
void Hand(QPainter& p, QPointF at, qreal tilt, QColor skin) {
    p.save();
    p.translate(at);
    p.rotate(tilt);
    p.setPen(Outline(1.0));
    p.setBrush(Glossy(skin));
    QPainterPath hand;
    hand.addRoundedRect(QRectF(-16, -10, 32, 36), 12, 12);
    // The fingers reach down to -4, past the top of the palm at -10, so that they join it. The
    // fourth starts at 8.6 and ends at 16.1, level with the palm's right edge.
    for (int f = 0; f < 4; ++f) hand.addRoundedRect(QRectF(-16 + f * 8.2, -34, 7.5, 30), 4, 4);
    hand.addRoundedRect(QRectF(12, -2, 20, 8), 4, 4);
    // Merges the overlapping pieces into one outline. Without it their inner edges would be drawn,
    // and the path's default odd-even fill would leave holes where two pieces overlap.
    p.drawPath(hand.simplified());
    p.restore();
}
void DrawClap(QPainter& p) {
    // The two hands lean apart at the fingertips, and the right one is drawn second so that it
    // lies on top.
    Hand(p, QPointF(34, 56), -18, Rgb(255, 200, 150));
    Hand(p, QPointF(68, 56), 18, Rgb(245, 185, 135));
    QPen burst(Rgb(255, 120, 0), 4);
    burst.setCapStyle(Qt::RoundCap);
    p.setPen(burst);
    p.drawLine(QPointF(50, 4), QPointF(50, 14));
    p.drawLine(QPointF(30, 8), QPointF(36, 16));
    p.drawLine(QPointF(70, 8), QPointF(64, 16));
}
void DrawShaker(QPainter& p) { art::DrawMaraca(p, QRectF(0, 0, 100, 100), Rgb(240, 60, 120)); }
void DrawWoodBlock(QPainter& p) {
    p.setPen(Outline(1.0));
    p.setBrush(Glossy(Rgb(190, 120, 60)));
    p.drawRoundedRect(QRectF(10, 34, 80, 40), 12, 12);
    p.setBrush(Rgb(90, 50, 20));
    p.drawRoundedRect(QRectF(20, 50, 60, 6), 3, 3);
    QPen stick(Rgb(150, 90, 40), 6);
    stick.setCapStyle(Qt::RoundCap);
    p.setPen(stick);
    p.drawLine(QPointF(62, 30), QPointF(88, 6));
}
void DrawCowbell(QPainter& p) {
    QPainterPath bell;
    bell.moveTo(36, 16);
    bell.lineTo(64, 16);
    bell.lineTo(84, 86);
    bell.lineTo(16, 86);
    // Adds the fourth side, from the bottom left back to the top left; the fill would close by
    // itself but the outline would not.
    bell.closeSubpath();
    p.setPen(Outline(1.0));
    p.setBrush(Glossy(Rgb(170, 175, 190)));
    p.drawPath(bell);
    p.setBrush(Rgb(60, 60, 80));
    p.drawRect(QRectF(42, 6, 16, 10));
}

void DrawBell(QPainter& p) { art::DrawBell(p, QRectF(4, 2, 92, 96), Rgb(255, 200, 40)); }
void Guitar(QPainter& p, QColor wood, int strings) {
    p.save();
    p.translate(50, 50);
    p.rotate(35);
    p.setPen(Outline(1.0));
    p.setBrush(Rgb(120, 70, 30));
    // The neck runs down to 2, below the top of the body at -6, and the body is painted over its
    // end.
    p.drawRect(QRectF(-5, -48, 10, 50));
    p.setBrush(Glossy(wood));
    QPainterPath body;
    body.addEllipse(QRectF(-20, -6, 40, 30));
    body.addEllipse(QRectF(-26, 16, 52, 32));
    p.drawPath(body.simplified());
    p.setBrush(Rgb(60, 30, 10));
    p.drawEllipse(QRectF(-7, 12, 14, 14));
    p.setPen(QPen(Rgb(255, 255, 240), 1));
    for (int s = 0; s < strings; ++s) {
        // Spreads the strings evenly from -3 to 3: four land on -3, -1, 1 and 3. The max avoids a
        // division by zero for a single string.
        const qreal x = -3 + s * 6.0 / std::max(1, strings - 1);
        p.drawLine(QPointF(x, -46), QPointF(x, 40));
    }
    p.restore();
}
void DrawPluck(QPainter& p) { Guitar(p, Rgb(250, 170, 60), 6); }
void DrawBass(QPainter& p) { Guitar(p, Rgb(200, 40, 50), 4); }
void DrawMarimba(QPainter& p) { art::DrawXylophone(p, QRectF(0, 0, 100, 100), Qt::white); }
void DrawOrgan(QPainter& p) { art::DrawKeys(p, QRectF(0, 0, 100, 100), Rgb(160, 60, 200)); }
void DrawFlute(QPainter& p) {
    p.save();
    p.translate(50, 50);
    p.rotate(-35);
    p.setPen(Outline(1.0));
    p.setBrush(Glossy(Rgb(200, 205, 220)));
    p.drawRoundedRect(QRectF(-48, -8, 96, 16), 6, 6);
    p.setBrush(Rgb(40, 40, 60));
    for (int hole = 0; hole < 5; ++hole) p.drawEllipse(QRectF(-20 + hole * 12, -3, 6, 6));
    // Undoes the tilt before the note is drawn, so the note stands upright and its box is in plain
    // grid coordinates.
    p.restore();
    art::DrawNote(p, QRectF(58, 50, 38, 46), Rgb(60, 160, 250));
}
void DrawMusicBox(QPainter& p) {
    p.setPen(Outline(1.0));
    p.setBrush(Glossy(Rgb(240, 90, 140)));
    p.drawRoundedRect(QRectF(10, 50, 70, 40), 6, 6);
    p.setBrush(Rgb(255, 210, 60));
    p.drawRect(QRectF(10, 62, 70, 6));
    QPen crank(Rgb(90, 90, 110), 4);
    crank.setCapStyle(Qt::RoundCap);
    p.setPen(crank);
    p.drawLine(QPointF(80, 70), QPointF(92, 70));
    p.drawLine(QPointF(92, 70), QPointF(92, 58));
    art::DrawNote(p, QRectF(26, 2, 40, 48), Rgb(60, 160, 250));
}

void DrawBoing(QPainter& p) {
    QPen coil(Rgb(40, 170, 90), 6);
    coil.setCapStyle(Qt::RoundCap);
    p.setPen(coil);
    QPainterPath spring;
    spring.moveTo(50, 92);
    // Zigzags upwards in steps of 12, from (20, 84) on the left to (80, 24) on the right.
    for (int turn = 0; turn < 6; ++turn) {
        const qreal y = 84 - turn * 12;
        spring.lineTo(turn % 2 == 0 ? 20 : 80, y);
    }
    spring.lineTo(50, 14);
    // An open path is still filled when a brush is set, so it is cleared to leave just the line.
    p.setBrush(Qt::NoBrush);
    p.drawPath(spring);
    // Drawn last and centred on (50, 14), where the coil ends, so it hides the tip.
    Ring(p, QRectF(36, 2, 28, 24), Rgb(250, 80, 80));
}
void DrawWhistle(QPainter& p) {
    p.setPen(Outline(1.0));
    p.setBrush(Glossy(Rgb(250, 200, 40)));
    QPainterPath whistle;
    whistle.addEllipse(QRectF(34, 34, 52, 52));
    whistle.addRoundedRect(QRectF(6, 34, 50, 22), 6, 6);
    // The round chamber and the mouthpiece overlap, and merging them gives the whistle a single
    // outline.
    p.drawPath(whistle.simplified());
    p.setBrush(Rgb(60, 40, 20));
    p.drawRect(QRectF(40, 34, 10, 8));
    QPen air(Rgb(80, 160, 250), 3);
    air.setCapStyle(Qt::RoundCap);
    p.setPen(air);
    p.drawLine(QPointF(64, 24), QPointF(76, 10));
    p.drawLine(QPointF(74, 28), QPointF(92, 20));
}

// Takes the centre height, the distance of each eye from the middle line and the pupil size. The
// white glints sit up and to the right in both eyes. It leaves no pen and a white brush behind, so
// callers set the brush again, and a shape drawn next without a new pen, such as the cat's nose,
// has no outline.
void Eyes(QPainter& p, qreal y, qreal apart, qreal size) {
    p.setPen(Qt::NoPen);
    p.setBrush(art::INK);
    p.drawEllipse(QPointF(50 - apart, y), size, size * 1.2);
    p.drawEllipse(QPointF(50 + apart, y), size, size * 1.2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50 - apart + size * 0.35, y - size * 0.4), size * 0.35, size * 0.35);
    p.drawEllipse(QPointF(50 + apart + size * 0.35, y - size * 0.4), size * 0.35, size * 0.35);
}
void DrawCat(QPainter& p) {
    p.setPen(Outline(1.0));
    p.setBrush(Glossy(Rgb(250, 160, 60)));
    QPainterPath head;
    head.addEllipse(QRectF(12, 24, 76, 66));
    // The ears overlap the head, so that merging the path leaves no line between them.
    QPolygonF left({QPointF(14, 44), QPointF(20, 4), QPointF(44, 28)});
    QPolygonF right({QPointF(86, 44), QPointF(80, 4), QPointF(56, 28)});
    head.addPolygon(left);
    head.addPolygon(right);
    p.drawPath(head.simplified());
    Eyes(p, 52, 16, 6);
    p.setBrush(Rgb(250, 110, 140));
    p.drawEllipse(QRectF(45, 62, 10, 7));
    p.setPen(QPen(art::INK, 1.5));
    // Mirrors the whiskers about x = 50: the upper one runs from 62 to 92 on the right and from 38
    // to 8 on the left.
    for (int side : {-1, 1}) {
        p.drawLine(QPointF(50 + side * 12, 68), QPointF(50 + side * 42, 62));
        p.drawLine(QPointF(50 + side * 12, 72), QPointF(50 + side * 42, 76));
    }
}
void DrawDog(QPainter& p) {
    p.setPen(Outline(1.0));
    p.setBrush(Glossy(Rgb(200, 140, 80)));
    p.drawEllipse(QRectF(20, 14, 60, 74));
    // The ears are painted after the head so that they hang over its sides.
    p.setBrush(Rgb(120, 70, 30));
    p.drawEllipse(QRectF(4, 14, 22, 50));
    p.drawEllipse(QRectF(74, 14, 22, 50));
    Eyes(p, 42, 13, 5);
    p.setBrush(art::INK);
    p.drawEllipse(QRectF(42, 58, 16, 11));
    p.setBrush(Rgb(250, 90, 110));
    p.drawRoundedRect(QRectF(44, 74, 12, 14), 6, 6);
}
void DrawDuck(QPainter& p) {
    p.setPen(Outline(1.0));
    p.setBrush(Glossy(Rgb(255, 215, 40)));
    p.drawEllipse(QRectF(16, 10, 66, 66));
    p.setBrush(Glossy(Rgb(255, 130, 20)));
    p.drawEllipse(QRectF(54, 46, 42, 20));
    Eyes(p, 36, 10, 5);
    p.setBrush(Rgb(60, 170, 240));
    p.setPen(Qt::NoPen);
    // The water spans the full width of the grid, without an outline that would frame it.
    p.drawRect(QRectF(0, 84, 100, 16));
}
void DrawCow(QPainter& p) {
    p.setPen(Outline(1.0));
    // These side shapes go first, so that the head covers their inner ends.
    p.setBrush(Rgb(230, 220, 200));
    p.drawEllipse(QRectF(6, 18, 20, 12));
    p.drawEllipse(QRectF(74, 18, 20, 12));
    p.setBrush(Glossy(Qt::white));
    p.drawEllipse(QRectF(18, 12, 64, 70));
    p.setBrush(art::INK);
    p.drawEllipse(QRectF(24, 18, 20, 16));
    p.drawEllipse(QRectF(62, 30, 14, 12));
    Eyes(p, 40, 12, 4.5);
    p.setBrush(Rgb(250, 160, 170));
    p.drawEllipse(QRectF(26, 56, 48, 30));
    p.setBrush(art::INK);
    p.drawEllipse(QRectF(38, 66, 6, 8));
    p.drawEllipse(QRectF(56, 66, 6, 8));
}
void DrawBird(QPainter& p) {
    p.setPen(Outline(1.0));
    p.setBrush(Glossy(Rgb(60, 150, 250)));
    p.drawEllipse(QRectF(14, 26, 66, 58));
    p.setBrush(Rgb(40, 110, 210));
    p.drawEllipse(QRectF(24, 52, 34, 20));
    p.setBrush(Rgb(255, 170, 20));
    p.drawPolygon(QPolygonF({QPointF(78, 44), QPointF(96, 52), QPointF(78, 58)}));
    // With a distance of 0 both eyes fall on the same spot, giving the single eye of a bird seen
    // from the side.
    Eyes(p, 44, 0, 5);
    art::DrawNote(p, QRectF(64, 2, 26, 30), Rgb(250, 80, 120));
}
void DrawFrog(QPainter& p) {
    p.setPen(Outline(1.0));
    p.setBrush(Glossy(Rgb(80, 200, 70)));
    QPainterPath frog;
    frog.addEllipse(QRectF(8, 34, 84, 56));
    frog.addEllipse(QRectF(14, 14, 30, 30));
    frog.addEllipse(QRectF(56, 14, 30, 30));
    // Joins the two eye bumps to the head under one outline before the whites are placed on them.
    p.drawPath(frog.simplified());
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(20, 20, 18, 18));
    p.drawEllipse(QRectF(62, 20, 18, 18));
    p.setBrush(art::INK);
    p.drawEllipse(QRectF(26, 25, 8, 9));
    p.drawEllipse(QRectF(68, 25, 8, 9));
    p.setPen(QPen(Rgb(180, 30, 60), 3));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 200 degrees and running 140 further follows the bottom of the ellipse, which makes a
    // smile.
    p.drawArc(QRectF(26, 44, 48, 30), 200 * 16, 140 * 16);
}
void DrawZap(QPainter& p) {
    p.setPen(Outline(1.0));
    p.setBrush(Glossy(Rgb(255, 230, 40)));
    p.drawPolygon(QPolygonF({QPointF(58, 2), QPointF(20, 56), QPointF(46, 56), QPointF(36, 98),
                             QPointF(82, 38), QPointF(54, 38), QPointF(70, 2)}));
}
void DrawPop(QPainter& p) {
    // Each tuple is a centre and a radius. The highlight scales with the bubble: for the largest
    // it is centred on (28, 42) with a radius of 7.5.
    for (const auto& [x, y, r] :
         {std::tuple(40.0, 54.0, 30.0), std::tuple(76.0, 26.0, 14.0), std::tuple(20.0, 18.0, 9.0)}) {
        p.setPen(QPen(Rgb(60, 140, 230), 2));
        // The alpha of 200 out of 255 lets a little of the background show through.
        p.setBrush(QColor(170, 220, 255, 200));
        p.drawEllipse(QPointF(x, y), r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x - r * 0.4, y - r * 0.4), r * 0.25, r * 0.25);
    }
}
void DrawAlarm(QPainter& p) {
    Ring(p, QRectF(6, 4, 30, 26), Rgb(250, 200, 40));
    Ring(p, QRectF(64, 4, 30, 26), Rgb(250, 200, 40));
    // Painted after the two bells so that it covers their lower parts.
    Ring(p, QRectF(12, 16, 76, 76), Rgb(240, 60, 60));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(22, 26, 56, 56));
    QPen hand(art::INK, 4);
    hand.setCapStyle(Qt::RoundCap);
    p.setPen(hand);
    // Both hands start at (50, 54), the centre of the white face, so moving the face means moving
    // them too.
    p.drawLine(QPointF(50, 54), QPointF(50, 34));
    p.drawLine(QPointF(50, 54), QPointF(64, 60));
}

const QColor DRUM_BACK = Rgb(255, 236, 200);
const QColor TUNED_BACK = Rgb(214, 240, 255);
const QColor FUN_BACK = Rgb(255, 222, 240);

// The keys must equal the beats' FileName exactly, spaces included, because DrawBeatPicture looks
// them up as they are. The table is built once, on the first call.
const std::map<std::string, Drawing>& Drawings() {
    static const std::map<std::string, Drawing> drawings = {
        {"kick", DrawKick},
        {"snare", DrawSnare},
        {"closed hat", DrawClosedHat},
        {"open hat", DrawOpenHat},
        {"clap", DrawClap},
        {"low tom", DrawLowTom},
        {"high tom", DrawHighTom},
        {"cymbal", DrawCymbal},
        {"shaker", DrawShaker},
        {"wood block", DrawWoodBlock},
        {"cowbell", DrawCowbell},
        {"bell", DrawBell},
        {"pluck", DrawPluck},
        {"marimba", DrawMarimba},
        {"bass", DrawBass},
        {"organ", DrawOrgan},
        {"flute", DrawFlute},
        {"music box", DrawMusicBox},
        {"boing", DrawBoing},
        {"whistle", DrawWhistle},
        {"cat", DrawCat},
        {"dog", DrawDog},
        {"duck", DrawDuck},
        {"cow", DrawCow},
        {"bird", DrawBird},
        {"frog", DrawFrog},
        {"zap", DrawZap},
        {"pop", DrawPop},
        {MARKER_BEAT, DrawAlarm},
    };
    return drawings;
}

QColor BackgroundOf(BeatKind kind) {
    switch (kind) {
        case BeatKind::Drum:
            return DRUM_BACK;
        case BeatKind::Tuned:
            return TUNED_BACK;
        case BeatKind::Fun:
            break;
    }
    // Placed after the switch so that a value without a case of its own also gets a colour.
    return FUN_BACK;
}

Picture ToPicture(const QImage& image) {
    // In this format a pixel reads as 0xFFRRGGBB, and the mask below drops the top byte:
    // 0xFFDC283C is stored as 0xDC283C.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Picture picture = Picture::Filled(rgb.width(), rgb.height(), 0);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) picture.Set(x, y, rgb.pixel(x, y) & 0xFFFFFF);
    }
    return picture;
}

// Only the sign counts, so a slight shift to one side is coloured like a full one.
QColor SideColour(int32_t side) {
    if (side < 0) return Rgb(50, 120, 250);
    if (side > 0) return Rgb(240, 60, 80);
    return Rgb(250, 170, 20);
}

}  // namespace

Picture DrawBeatPicture(const FactoryBeat& beat) {
    art::Canvas canvas(SIZE, SIZE, BackgroundOf(beat.Kind));
    const auto found = Drawings().find(beat.FileName);
    // A name without a drawing is no error: the picture is then just the background colour of its
    // kind.
    if (found != Drawings().end()) {
        // A small margin keeps the drawing clear of the frame the library draws around a picture.
        UnitBox unit(canvas.Paint(), QRectF(1, 1, SIZE - 2, SIZE - 2));
        // Runs while the unit box is still in scope, since the box sets up the grid. One grid unit
        // comes to 0.3 pixels, so a pen 5 wide draws about 1.5 pixels.
        found->second(canvas.Paint());
    }
    return ToPicture(canvas.Take());
}

Picture DrawStarPicture(const StarInfo& star) {
    art::Canvas canvas(SIZE, SIZE, Rgb(255, 250, 220));
    QPainter& p = canvas.Paint();
    art::DrawStar(p, QRectF(0, 0, 11, 11), Rgb(255, 200, 40));
    // Starting at 0 keeps the unshifted pitch inside the range, so a tune that never goes down to
    // it has its lowest dot above the base line.
    int32_t lowest = 0, highest = 0;
    // Steps are numbered from 1; entry 0 is not a step of the pattern.
    for (int32_t s = 1; s <= star.NumberOfSteps; ++s) {
        lowest = std::min(lowest, star.Steps[s].PitchShift);
        highest = std::max(highest, star.Steps[s].PitchShift);
    }
    // The width is shared out after a pixel of margin on both sides: 8 steps get 3.75 pixels each,
    // 16 get 1.875.
    const qreal column = (SIZE - 2.0) / star.NumberOfSteps;
    // At least 1, so a star that stays on one pitch does not divide by zero. Being a qreal, it
    // also keeps the division below from rounding to whole numbers.
    const qreal span = std::max(1, highest - lowest);
    for (int32_t s = 1; s <= star.NumberOfSteps; ++s) {
        const StarStep& step = star.Steps[s];
        // The middle of the column: the first of 8 steps is at 1 + 3.75 * 0.5 = 2.875.
        const qreal x = 1 + column * (s - 0.5);
        p.setPen(QPen(Rgb(220, 210, 170), 1));
        p.drawLine(QPointF(x, 28), QPointF(x, 30));
        // Rests are skipped only after their tick is drawn, so silent steps still show in the
        // rhythm.
        if (step.OnPos == 0) continue;
        // Subtracts because y grows downwards: the lowest pitch lands on 25 and the highest on 12.
        // In a range of 0 to 12, a shift of 7 gives about 17.4.
        const qreal y = 25 - (step.PitchShift - lowest) / span * 13;
        // Grows with the volume and the column width: at volume 100, 8 steps give about 2.5 and 32
        // steps about 1.5. The clamp keeps quiet dots visible and stops loud ones in wide columns
        // from spreading too far.
        const qreal radius = std::clamp(1.2 + column * 0.35 * step.Volume / 100.0, 1.2, 4.5);
        p.setPen(Outline(0.8));
        p.setBrush(SideColour(step.Side));
        p.drawEllipse(QPointF(x, y), radius, radius);
    }
    return ToPicture(canvas.Take());
}

FactoryLibrary MakeFactoryLibrary() {
    FactoryLibrary library;
    library.Beats = MakeFactoryBeats();
    for (FactoryBeat& beat : library.Beats) beat.Picture = DrawBeatPicture(beat);
    library.Stars = MakeFactoryStars();
    for (StarInfo& star : library.Stars) star.Picture = DrawStarPicture(star);
    // Has to come last: the song's tracks take copies of the beats and stars, pictures included,
    // so a song made earlier would carry empty ones.
    library.Song = MakeFactorySong(library.Beats, library.Stars);
    return library;
}
