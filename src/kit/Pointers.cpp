/*
 * Makes cursors from pictures and stacks the wait cursor in Qt, so each BeginHourglass needs its
 * own EndHourglass.
 */
#include "kit/Pointers.h"

#include <QApplication>
#include <QPixmap>

namespace ui {

QCursor CursorFromImage(const QImage& picture, const QPoint& hotSpot) {
    return QCursor(QPixmap::fromImage(picture), hotSpot.x(), hotSpot.y());
}

void BeginHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void EndHourglass() { QApplication::restoreOverrideCursor(); }

}  // namespace ui
