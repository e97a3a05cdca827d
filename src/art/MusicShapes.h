/*
 * Declares the note and instrument shapes with the same signature as the fun shapes, so both kinds
 * can be mixed in one table of Shape entries; the xylophone accepts a colour without using it.
 */
#pragma once

#include "art/Shape.h"

namespace art {

void DrawNote(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawBeamedNotes(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawDrum(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawMicrophone(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawBell(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawKeys(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawXylophone(QPainter& painter, const QRectF& box, const QColor& colour);
void DrawMaraca(QPainter& painter, const QRectF& box, const QColor& colour);

}  // namespace art
