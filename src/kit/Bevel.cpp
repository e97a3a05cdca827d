/*
 * Draws a one-ring bevel as four lines in two colours.
 */
#include "kit/Bevel.h"

namespace ui {

void DrawBevelRing(QPainter& painter, const QRect& ring, const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(ring.topLeft(), ring.topRight());
    painter.drawLine(ring.topLeft(), ring.bottomLeft());
    // Drawn second, this colour takes the shared top-right and bottom-left corners.
    painter.setPen(bottomRight);
    painter.drawLine(ring.bottomLeft(), ring.bottomRight());
    painter.drawLine(ring.topRight(), ring.bottomRight());
}

}  // namespace ui
