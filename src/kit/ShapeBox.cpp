/*
 * Draws a border as four filled strips inside the widget's own area and leaves the middle
 * unpainted.
 */
#include "kit/ShapeBox.h"

#include <QPainter>

#include "kit/UiUnits.h"

ShapeBox::ShapeBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void ShapeBox::SetBorder(uint32_t bgr, int width) {
    borderColor = bgr;
    borderWidth = width;
    update();
}

void ShapeBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor colour = ui::ColorFromBgr(borderColor);
    const QRect r = rect();
    painter.fillRect(r.left(), r.top(), r.width(), borderWidth, colour);
    // QRect::bottom() is the last row inside, hence the + 1: at height 100 and width 2 the strip
    // covers rows 98 and 99.
    painter.fillRect(r.left(), r.bottom() - borderWidth + 1, r.width(), borderWidth, colour);
    painter.fillRect(r.left(), r.top(), borderWidth, r.height(), colour);
    painter.fillRect(r.right() - borderWidth + 1, r.top(), borderWidth, r.height(), colour);
}
