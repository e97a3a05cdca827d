/*
 * Filters the mouse moves of the registered widgets and calls back with the innermost registered
 * one, never consuming an event.
 */
#include "kit/HoverWatch.h"

#include <QMouseEvent>
#include <QWidget>

HoverWatch::HoverWatch(std::function<void(QWidget* control)> onMove, QObject* parent)
    : QObject(parent), onMove(std::move(onMove)) {}

void HoverWatch::Watch(QWidget* control) {
    // Without tracking, Qt sends moves only while a button is held.
    control->setMouseTracking(true);
    control->installEventFilter(this);
    controls.insert(control);
}

bool HoverWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseMove) return false;
    auto* control = static_cast<QWidget*>(watched);
    const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
    // A move the child ignores reaches its parent's filter too; this check keeps the parent from
    // being reported for it.
    if (controls.contains(control) && !HasWatchedChildAt(control, position)) onMove(control);
    return false;
}

bool HoverWatch::HasWatchedChildAt(QWidget* control, QPoint position) const {
    for (QWidget* child = control->childAt(position); child != nullptr && child != control;
         child = child->parentWidget()) {
        if (controls.contains(child)) return true;
    }
    return false;
}
