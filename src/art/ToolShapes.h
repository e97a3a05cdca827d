#pragma once

#include <QString>

#include "art/Shape.h"

namespace art {

void DrawBrush(QPainter& painter, const QRectF& box, const QColor& paint);
void DrawEraser(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawBin(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawPlayTriangle(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawStopSquare(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawCross(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawPlus(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawBadge(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawPaper(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawFolder(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawDisk(QPainter& painter, const QRectF& box, const QColor& colour);
// A round badge carrying one big white character.
void DrawGlyphBadge(QPainter& painter, const QRectF& box, const QColor& colour, const QString& glyph);

// Where the working end of a tool lies in the 100-unit design grid: the pointer's hot spot.
QPointF BrushTip();
QPointF EraserEdge();

}  // namespace art
