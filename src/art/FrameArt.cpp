/*
 * Paints the window's own pictures, from small icons to the tool-bar band, and lists them by name.
 * FrameArtEntries ties each name to a count and a painter function, which makes a Canvas of fixed
 * size, draws from back to front and hands over the finished image through Take. A close box or
 * plain ground goes through a small lambda that supplies its size or colour. The title letters and
 * the faint tool-bar notes take their colours from one shared table.
 */
#include "art/FrameArt.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRandomGenerator>

#include "art/ArtCanvas.h"
#include "art/FunShapes.h"
#include "art/MusicShapes.h"
#include "art/ToolShapes.h"

namespace art {

namespace {

// Title letters and tool-bar notes both step through this table in order, so a change here
// recolours both.
const QColor TITLE_COLOURS[] = {QColor(235, 45, 55),  QColor(255, 140, 20), QColor(40, 175, 60),
                                QColor(40, 120, 235), QColor(150, 70, 210), QColor(240, 70, 160)};
constexpr int TITLE_COLOUR_COUNT = sizeof(TITLE_COLOURS) / sizeof(TITLE_COLOURS[0]);

// Painted back to front: the star comes last because its box, from 17 to 30 across, overlaps the
// note's upper right corner.
QImage ProgramIcon(int) {
    Canvas canvas(32, 32);
    QPainter& painter = canvas.Paint();
    GlossyPanel(painter, QRectF(1.5, 1.5, 29, 29), 7, QColor(255, 150, 30));
    DrawNote(painter, QRectF(4, 5, 20, 25), QColor(50, 110, 240));
    DrawStar(painter, QRectF(17, 2, 13, 13), QColor(255, 235, 60));
    return canvas.Take();
}

// The largest bold comic font whose letters, a little spread out, fill the row.
QFont TitleFont(const QString& text, const QSizeF& room, qreal spacing) {
    // Starts at the row's height in pixels, 45 for the title, and shrinks one pixel at a time, so
    // the first size that passes is the largest.
    QFont font = ComicFont(static_cast<int>(room.height()));
    // Size 8 is the floor: a text that still does not fit is returned at that size and may run
    // past the row.
    while (font.pixelSize() > 8) {
        const QFontMetricsF metrics(font);
        // Spacing counts once for each character, spaces included. The 21 characters of the title
        // at 1.5 take 31.5 pixels, leaving 336.5 of the 368 for the glyphs.
        if (metrics.horizontalAdvance(text) + spacing * text.size() <= room.width() &&
            metrics.ascent() + metrics.descent() <= room.height() + 4) {
            break;
        }
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

// Letters in turning colours that hop up and down and lean left and right, each with a dark rim.
void BouncingLetters(QPainter& painter, const QRectF& row, const QString& text) {
    constexpr qreal SPACING = 1.5;
    const QFont font = TitleFont(text, row.size(), SPACING);
    const QFontMetricsF metrics(font);
    // Must use the same sum as TitleFont, or the text that was judged to fit would be centred by
    // another width.
    const qreal width = metrics.horizontalAdvance(text) + SPACING * text.size();
    // Centres the capitals rather than the full line height. With a row of 45 and capitals 25 high
    // the baseline falls at 35, leaving 10 above and 10 below.
    const qreal baseline = row.top() + (row.height() + metrics.capHeight()) / 2;
    qreal x = row.left() + (row.width() - width) / 2;
    // Counted apart from the letter index, so a space uses up no colour, though it still counts
    // for the hop and the lean.
    int colour = 0;
    for (int i = 0; i < text.size(); ++i) {
        const qreal advance = metrics.horizontalAdvance(text[i]);
        if (!text[i].isSpace()) {
            QPainterPath letter;
            // The glyph is centred on the origin with its baseline at zero, so the rotation below
            // turns it about the middle of its foot.
            letter.addText(-advance / 2, 0, font, text[i]);
            painter.save();
            painter.translate(x + advance / 2, baseline + (i % 2 == 0 ? -2 : 2));
            // The lean repeats every three characters and the hop every two, so the same pose
            // returns after six.
            painter.rotate(i % 3 == 0 ? -7 : (i % 3 == 1 ? 5 : 0));
            QPen rim(INK, 4);
            rim.setJoinStyle(Qt::RoundJoin);
            // The rim goes first: its 4-pixel stroke straddles the outline, and the fill then
            // hides the inner half, leaving about 2 pixels outside.
            painter.strokePath(letter, rim);
            const QColor base = TITLE_COLOURS[colour++ % TITLE_COLOUR_COUNT];
            QLinearGradient fill(0, -metrics.capHeight(), 0, 0);
            fill.setColorAt(0, base.lighter(150));
            fill.setColorAt(1, base);
            painter.fillPath(letter, fill);
            painter.restore();
        }
        x += advance + SPACING;
    }
}

// The letters' row, from 40 to 408, lies between the notes, which end at 37, and the star, which
// starts at 411.
QImage TitlePicture(int) {
    Canvas canvas(447, 45);
    QPainter& painter = canvas.Paint();
    DrawBeamedNotes(painter, QRectF(3, 5, 34, 36), QColor(40, 120, 235));
    DrawStar(painter, QRectF(411, 5, 33, 33), QColor(255, 205, 30));
    BouncingLetters(painter, QRectF(40, 0, 368, 45), "Quorvel Zubi Composer");
    return canvas.Take();
}

// The margins of the cross grow with the size, 3.84 pixels at 32 and 1.92 at 16, so both close
// boxes keep the same proportions.
QImage CloseIcon(int size) {
    Canvas canvas(size, size);
    QPainter& painter = canvas.Paint();
    const QRectF box(0.5, 0.5, size - 1, size - 1);
    DrawBadge(painter, box, QColor(230, 40, 50));
    DrawCross(painter, box.adjusted(size * 0.12, size * 0.12, -size * 0.12, -size * 0.12), Qt::white);
    return canvas.Take();
}

// A night-blue band with a faint music staff and a sprinkle of stars, so yellow captions stand out.
QImage ToolBarBackground(int) {
    constexpr int WIDTH = 1300;
    constexpr int HEIGHT = 112;
    Canvas canvas(WIDTH, HEIGHT, QColor(40, 60, 160));
    QPainter& painter = canvas.Paint();
    QLinearGradient sky(0, 0, 0, HEIGHT);
    sky.setColorAt(0, QColor(45, 75, 185));
    sky.setColorAt(1, QColor(85, 35, 150));
    painter.fillRect(QRect(0, 0, WIDTH, HEIGHT), sky);
    painter.setPen(QPen(QColor(255, 255, 255, 55), 1.5));
    for (int line = 0; line < 5; ++line) {
        painter.drawLine(QPointF(0, 64 + line * 9), QPointF(WIDTH, 64 + line * 9));
    }
    painter.setOpacity(0.55);
    for (int x = 30; x < WIDTH; x += 95) {
        // Since the first x is below 95, whole division gives the note's number: 30 gives 0, 125
        // gives 1. It picks both the height and the colour.
        const int step = x / 95;
        DrawNote(painter, QRectF(x, 49 - (step % 4) * 4.5, 22, 40),
                 TITLE_COLOURS[step % TITLE_COLOUR_COUNT].lighter(150));
    }
    // Without this reset the stars would be drawn as faint as the notes.
    painter.setOpacity(1.0);
    const QColor twinkles[] = {QColor(255, 235, 80), QColor(255, 255, 235), QColor(255, 190, 230),
                               QColor(170, 230, 255)};
    // A fixed seed repeats the same scatter on each run, so the background does not change between
    // starts.
    QRandomGenerator sprinkle(2024);
    for (int star = 0; star < 70; ++star) {
        const qreal size = 5 + sprinkle.bounded(8);
        const QPointF at(sprinkle.bounded(WIDTH), sprinkle.bounded(HEIGHT - 10));
        DrawStar(painter, QRectF(at, QSizeF(size, size)), twinkles[star % 4]);
    }
    return canvas.Take();
}

// Tiles along the busy strip; stripes every 30 pixels so neighbouring tiles join without a seam.
QImage WaitTile(int) {
    constexpr int WIDTH = 90;
    constexpr int HEIGHT = 45;
    constexpr int PERIOD = 30;
    Canvas canvas(WIDTH, HEIGHT, VbColor(0x0000C0));
    QPainter& painter = canvas.Paint();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(225, 35, 35));
    // Starts one height to the left, because a stripe slants right by that much: the one at -45
    // reaches the top edge from 0 to 15. The width must stay a multiple of the period, here three.
    for (int x = -HEIGHT; x < WIDTH; x += PERIOD) {
        const QPointF stripe[] = {{qreal(x), HEIGHT},
                                  {x + PERIOD / 2.0, HEIGHT},
                                  {x + PERIOD / 2.0 + HEIGHT, 0},
                                  {qreal(x + HEIGHT), 0}};
        painter.drawPolygon(stripe, 4);
    }
    painter.fillRect(QRect(0, 0, WIDTH, 3), QColor(255, 120, 110));
    painter.fillRect(QRect(0, HEIGHT - 3, WIDTH, 3), QColor(120, 0, 0));
    return canvas.Take();
}

QImage Plain(unsigned bgr) { return Canvas(32, 32, VbColor(bgr)).Take(); }

// Stretched to 3 pixels wide: a bright middle column between two darker edges.
QImage PlayMarker(int) {
    Canvas canvas(3, 32, QColor(150, 0, 20));
    QLinearGradient glow(0, 0, 0, 32);
    glow.setColorAt(0, QColor(255, 230, 60));
    glow.setColorAt(1, QColor(255, 90, 30));
    canvas.Paint().fillRect(QRect(1, 0, 1, 32), glow);
    return canvas.Take();
}

}  // namespace

// The two PlayPosImg pictures are alike, because PlayMarker ignores its index, and ProgramIcon
// serves two names.
ArtEntries FrameArtEntries() {
    return {
        {"ProgramIcon", 1, ProgramIcon, {}},
        {"CornerPCImg", 1, ProgramIcon, {}},
        {"MainTitleImb", 1, TitlePicture, {}},
        {"CloseImg", 1, [](int) { return CloseIcon(32); }, {}},
        {"HelpFramClosImg", 1, [](int) { return CloseIcon(16); }, {}},
        {"ControlFramePic", 1, ToolBarBackground, {}},
        {"WaitStatusBackPic", 1, WaitTile, {}},
        {"BlankPic", 1, [](int) { return Plain(0xFAE7E7); }, {}},
        {"BlankNewPic", 1, [](int) { return Plain(0x0000FF); }, {}},
        {"PlayPosImg", 2, PlayMarker, {}},
    };
}

}  // namespace art
