#include "kit/WheelScroll.h"

#include <QWheelEvent>
#include <QWidget>

#include "kit/ClassicScrollBar.h"

namespace {

// Eighths of a degree in one notch of a common wheel.
constexpr int NOTCH = 120;

}  // namespace

WheelScroll::WheelScroll(ClassicScrollBar* vertical, ClassicScrollBar* horizontal, QObject* parent)
    : QObject(parent), vertical(vertical), horizontal(horizontal) {}

void WheelScroll::Watch(QWidget* area) { area->installEventFilter(this); }

bool WheelScroll::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::Wheel) return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint angle = wheel->angleDelta();
    const bool sideways = (wheel->modifiers() & Qt::ShiftModifier) || (angle.y() == 0 && angle.x() != 0);
    ClassicScrollBar* bar = sideways ? horizontal : vertical;
    pendingAngle += angle.y() != 0 ? angle.y() : angle.x();
    // Turning the wheel away from the user (a positive angle) shows what lies above or to the left.
    for (; pendingAngle >= NOTCH; pendingAngle -= NOTCH)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    for (; pendingAngle <= -NOTCH; pendingAngle += NOTCH)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    return true;
}
