#include "art/DecorationArt.h"

#include <QSize>
#include <algorithm>
#include <cmath>

#include "art/ArtCanvas.h"
#include "art/FunShapes.h"
#include "art/MusicShapes.h"

namespace art {

namespace {

const Shape MOTIFS[] = {DrawNote,      DrawStar,   DrawDrum,       DrawHeart,   DrawBeamedNotes, DrawSun,
                        DrawBell,      DrawFlower, DrawMicrophone, DrawBalloon, DrawKeys,        DrawRainbow,
                        DrawXylophone, DrawSmiley, DrawMaraca,     DrawCloud};
constexpr int MOTIF_COUNT = sizeof(MOTIFS) / sizeof(MOTIFS[0]);

const QColor PALETTE[] = {QColor(235, 45, 55), QColor(255, 150, 20), QColor(250, 210, 30),
                          QColor(40, 175, 60), QColor(40, 120, 235), QColor(150, 70, 210),
                          QColor(240, 70, 160)};
constexpr int PALETTE_COUNT = sizeof(PALETTE) / sizeof(PALETTE[0]);

// Up to three motifs along the picture's long side, hopping to either side of its middle, with two
// small stars tucked into the corners.
QImage Compose(QSize size, int variant) {
    Canvas canvas(size.width(), size.height());
    QPainter& painter = canvas.Paint();
    const bool wide = size.width() >= size.height();
    const qreal along = wide ? size.width() : size.height();
    const qreal across = wide ? size.height() : size.width();
    const int count = std::clamp(static_cast<int>(std::lround(along / (across * 0.86))), 1, 3);
    const qreal side = std::min(across * 0.82, along / count * 0.95);
    const qreal sparkle = side * 0.3;
    DrawStar(painter, QRectF(1, 1, sparkle, sparkle), PALETTE[(variant + 2) % PALETTE_COUNT]);
    DrawStar(painter, QRectF(size.width() - sparkle - 1, size.height() - sparkle - 1, sparkle, sparkle),
             PALETTE[(variant + 4) % PALETTE_COUNT]);
    for (int i = 0; i < count; ++i) {
        const qreal hop = (i % 2 == 0 ? -1 : 1) * (across - side) / 2 * (count > 1 ? 1 : 0);
        const qreal middleAlong = along / count * (i + 0.5);
        const qreal middleAcross = across / 2 + hop;
        const QPointF centre = wide ? QPointF(middleAlong, middleAcross) : QPointF(middleAcross, middleAlong);
        const QRectF box(centre - QPointF(side / 2, side / 2), QSizeF(side, side));
        MOTIFS[(variant + i * 5) % MOTIF_COUNT](painter, box, PALETTE[(variant + i * 3) % PALETTE_COUNT]);
    }
    return canvas.Take();
}

// Tool-bar decorations; each fits the free space around its place on the bar.
const QSize TOOL_BAR_SIZES[] = {{44, 24}, {120, 96}, {143, 108}, {80, 76}, {88, 72},
                                {64, 64}, {44, 100}, {70, 100},  {96, 100}};
constexpr int TOOL_BAR_COUNT = sizeof(TOOL_BAR_SIZES) / sizeof(TOOL_BAR_SIZES[0]);

constexpr int BACKGROUND_COUNT = 25;
constexpr int LIBRARY_COUNT = 8;

// Sizes stepped through the whole allowed range (80 to 244 wide, 46 to 163 high) in two
// unrelated rhythms, so the grid background mixes wide, tall and square pictures.
QSize BackgroundSize(int index) { return QSize(80 + index * 47 % 165, 46 + index * 31 % 118); }

}  // namespace

ArtEntries DecorationArtEntries() {
    return {
        {"Image1", TOOL_BAR_COUNT, [](int index) { return Compose(TOOL_BAR_SIZES[index], index + 3); }, {}},
        {"BackImg", BACKGROUND_COUNT, [](int index) { return Compose(BackgroundSize(index), index); }, {}},
        // The little pictures around the edges of the star and beat windows and the star editor.
        {"LibraryImage1", LIBRARY_COUNT, [](int index) { return Compose(QSize(36, 36), index * 3 + 1); }, {}},
    };
}

}  // namespace art
