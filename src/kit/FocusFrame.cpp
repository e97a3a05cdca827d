#include "kit/FocusFrame.h"

#include <QPen>
#include <algorithm>

namespace ui {
namespace {
// Inside a two-pixel bevel and clear of it.
constexpr int INSET = 3;
// Room between a caption and the frame on either side.
constexpr int CAPTION_CLEARANCE = 2;

// The rectangle drawn: a one-pixel outline takes in the right and bottom lines beyond its size.
QRect FrameRect(const QRect& edge) { return edge.adjusted(INSET, INSET, -INSET - 1, -INSET - 1); }
}  // namespace

QRect InsideFocusFrame(const QRect& edge) { return FrameRect(edge).adjusted(1, 1, 0, 0); }

QRect RoomForCaption(const QRect& edge, const QFontMetrics& metrics, const QString& caption) {
    const int frame = edge.width() - InsideFocusFrame(edge).width();
    const int needed = metrics.horizontalAdvance(caption) + frame + 2 * CAPTION_CLEARANCE;
    QRect room = edge;
    room.setLeft(std::min(edge.left(), edge.right() + 1 - needed));
    return room;
}

void DrawFocusFrame(QPainter& painter, const QRect& edge) {
    const QRect frame = FrameRect(edge);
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
