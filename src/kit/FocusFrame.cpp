#include "kit/FocusFrame.h"

#include <QPen>

namespace ui {
namespace {
// Inside a two-pixel bevel and clear of it.
constexpr int INSET = 3;
}  // namespace

void DrawFocusFrame(QPainter& painter, const QRect& edge) {
    const QRect frame = edge.adjusted(INSET, INSET, -INSET - 1, -INSET - 1);
    if (frame.width() < 1 || frame.height() < 1) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // White under, black dots over: every other pixel of the line is black, the rest white.
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(frame);
    QPen dots(Qt::black, 1, Qt::CustomDashLine);
    dots.setDashPattern({1, 1});
    painter.setPen(dots);
    painter.drawRect(frame);
    painter.restore();
}

}  // namespace ui
