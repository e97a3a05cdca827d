/*
 * Provides the drawing ground and brushwork that pictures are made with. A Canvas owns an image
 * and the painter open on it: callers draw through Paint() and finish with Take(). UnitBox shifts
 * and scales a painter for as long as it lives, and Glossy is laid out for that 100-unit grid,
 * while GlossyPanel and FittedText work in the painter's current coordinates.
 */
#include "art/ArtCanvas.h"

#include <QFontMetricsF>
#include <QLinearGradient>

namespace art {

// The lowest byte is red: 0xC00000 gives red 0, green 0 and blue 192.
QColor VbColor(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

Canvas::Canvas(int width, int height, QColor background)
    : Image(width, height,
            background.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied) {
    // A new QImage holds uninitialised pixels, so it is filled before the painter opens on it.
    Image.fill(background);
    Painter.begin(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setRenderHint(QPainter::TextAntialiasing);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QPainter& Canvas::Paint() { return Painter; }

QImage Canvas::Take() {
    // Ends the painter before the image is handed out, so this is the last call on a Canvas:
    // painting through Paint() afterwards has no effect.
    Painter.end();
    return Image;
}

UnitBox::UnitBox(QPainter& painter, const QRectF& box) : Painter(painter) {
    Painter.save();
    Painter.translate(box.topLeft());
    Painter.scale(box.width() / 100.0, box.height() / 100.0);
}

// Undoes the save() of the constructor, so any save() made on the painter in between has to be
// restored first.
UnitBox::~UnitBox() { Painter.restore(); }

QPen Outline(qreal pixels, QColor colour) {
    QPen pen(colour, pixels);
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QBrush Glossy(const QColor& base) {
    QLinearGradient gradient(0, 0, 0, 100);
    gradient.setColorAt(0.0, base.lighter(160));
    gradient.setColorAt(0.45, base);
    gradient.setColorAt(1.0, base.darker(140));
    return gradient;
}

QFont ComicFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({"Comic Neue", "Comic Sans MS", "DejaVu Sans"});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void FittedText(QPainter& painter, const QRectF& box, const QString& text, QFont font, const QColor& colour) {
    // Tries one pixel less each time and stops at the first size that fits. From 15 it goes down
    // to 7 and stays there even if the text is still too large.
    for (int size = font.pixelSize(); size > 6; --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) <= box.width() && metrics.capHeight() * 1.35 <= box.height()) {
            break;
        }
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

void GlossyPanel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& base) {
    painter.save();
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0.0, base.lighter(150));
    fill.setColorAt(0.5, base);
    fill.setColorAt(1.0, base.darker(135));
    painter.setPen(Outline(1.2));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    const QRectF shine(rect.left() + radius * 0.6, rect.top() + 2, rect.width() - radius * 1.2,
                       rect.height() * 0.3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.drawRoundedRect(shine, shine.height() / 2, shine.height() / 2);
    painter.restore();
}

QImage WithHalo(const QImage& image) {
    QImage rim(image.size(), QImage::Format_ARGB32_Premultiplied);
    rim.fill(Qt::transparent);
    QPainter painter(&rim);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            painter.drawImage(dx, dy, image);
        }
    }
    // SourceIn keeps the transparency of the nine shifted copies and turns their colour white.
    // SourceOver has to be back before the picture is drawn on top, or its clear pixels would wipe
    // out the rim.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(rim.rect(), Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, image);
    painter.end();
    return rim;
}

}  // namespace art
