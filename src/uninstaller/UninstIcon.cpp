/*
 * Paints the uninstaller's icon in code, back to front: the box, then the badge over its corner,
 * then the white bar.
 */
#include "uninstaller/UninstIcon.h"

#include <QPainter>

namespace {
constexpr int SIZE = 32;
const QColor BOX_FACE(0xE8, 0xC8, 0x60);
const QColor BOX_EDGE(0x70, 0x50, 0x10);
const QColor BADGE_RED(0xD0, 0x20, 0x20);
}  // namespace

QImage UninstallerIcon() {
    QImage icon(SIZE, SIZE, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared first.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setPen(BOX_EDGE);
    painter.setBrush(BOX_FACE);
    painter.drawRect(2, 8, 22, 20);
    painter.drawLine(2, 14, 24, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BADGE_RED);
    painter.drawEllipse(QPoint(23, 9), 8, 8);
    painter.setBrush(Qt::white);
    // The bar is centred on the badge's middle at (23, 9): columns 18 to 28, rows 8 to 10.
    painter.drawRect(18, 8, 11, 3);
    return icon;
}
