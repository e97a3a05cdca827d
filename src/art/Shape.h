#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace art {

// Every shape fills the box it is given and takes one main colour (some ignore it and bring their own).
using Shape = void (*)(QPainter& painter, const QRectF& box, const QColor& colour);

}  // namespace art
