#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace art {

// Dark ink for outlines: thin dark edges keep shapes readable on any background.
inline const QColor INK(38, 28, 72);

// Window colours are written blue byte first (&HBBGGRR).
QColor VbColor(unsigned bgr);

// Paints onto a fresh image; an opaque background gives an image without alpha.
class Canvas {
public:
    Canvas(int width, int height, QColor background = Qt::transparent);
    QPainter& Paint();
    QImage Take();

private:
    QImage Image;
    QPainter Painter;
};

// Maps a 100 x 100 design grid onto a box, so every shape can be drawn at any size.
class UnitBox {
public:
    UnitBox(QPainter& painter, const QRectF& box);
    ~UnitBox();
    UnitBox(const UnitBox&) = delete;
    UnitBox& operator=(const UnitBox&) = delete;

private:
    QPainter& Painter;
};

// An outline of a fixed width in device pixels, whatever the current scale.
QPen Outline(qreal pixels = 1.2, QColor colour = INK);
// Light at the top, deep at the bottom of the 100-unit design grid.
QBrush Glossy(const QColor& base);
QFont ComicFont(int pixelSize, bool bold = true);

// The text centred in the box, in the font's own size or smaller where it would not fit.
void FittedText(QPainter& painter, const QRectF& box, const QString& text, QFont font, const QColor& colour);
// A rounded panel with a soft gradient, a dark rim and a shine along its top.
void GlossyPanel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& base);
// A white rim around every opaque pixel, so a pointer stays visible on dark and busy backgrounds.
QImage WithHalo(const QImage& image);

}  // namespace art
