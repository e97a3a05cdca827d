#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// The pointer moving over a control (or a button released over it), delivered as the window system would
// deliver it: to the control first, then on to its parents for as long as nobody takes it.
inline void MovePointerOver(QWidget* control, QPoint position, QEvent::Type type = QEvent::MouseMove) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, control->mapToGlobal(position), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &event);
}

// A point of the control that no visible child covers.
inline QPoint BarePoint(const QWidget* control) {
    for (int y = 0; y < control->height(); y += 3) {
        for (int x = 0; x < control->width(); x += 3) {
            if (control->childAt(x, y) == nullptr) return {x, y};
        }
    }
    return {-1, -1};
}
