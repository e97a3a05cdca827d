/*
 * Declares shapes with one common signature, so that tables of Shape entries can hold them and
 * callers can swap them freely; the sun and the rainbow accept a colour but paint in fixed ones.
 */
#pragma once

#include "art/Shape.h"

namespace art {

void DrawStar(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawHeart(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawSun(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawCloud(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawFlower(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawBalloon(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawRainbow(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawSmiley(QPainter& painter, const QRectF& box, const QColor& colour);

}  // namespace art
