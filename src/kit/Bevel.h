#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace ui {

// One ring of a classic 3-D edge: the top and left sides in one colour, the bottom and right in another.
void DrawBevelRing(QPainter& painter, const QRect& ring, const QColor& topLeft, const QColor& bottomRight);

}  // namespace ui
