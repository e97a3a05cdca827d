#pragma once

#include <QPainter>
#include <QRect>

namespace ui {

// The dotted rectangle that shows which control the keyboard works on, one pixel wide, just inside the
// edge's bevel. Its dots alternate black and white, so it shows on any back colour or picture.
void DrawFocusFrame(QPainter& painter, const QRect& edge);

}  // namespace ui
