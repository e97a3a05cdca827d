#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

namespace ui {

// The dotted rectangle that shows which control the keyboard works on, one pixel wide, just inside the
// edge's bevel. Its dots alternate black and white, so it shows on any back colour or picture.
void DrawFocusFrame(QPainter& painter, const QRect& edge);

// What lies inside that frame: a caption has to stay in it to be read whole.
QRect InsideFocusFrame(const QRect& edge);

// A button's place, grown to the left where its caption would otherwise touch the focus frame, so its
// right edge and the gap to a neighbour on that side stay as designed.
QRect RoomForCaption(const QRect& edge, const QFontMetrics& metrics, const QString& caption);

}  // namespace ui
