#include "kit/FocusInSight.h"

#include <QEvent>
#include <QWidget>

bool FocusInSight::eventFilter(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QWidget*>(watched);
    if (window != nullptr && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        Sort(*window);
    return QObject::eventFilter(watched, event);
}

void FocusInSight::Sort(QWidget& window) {
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // A dialog this window owns is a window of its own: its controls are in sight of it, not of
        // this one, and measured here they would lose their Tab key whenever this window is shown again.
        if (control->window() != &window) continue;
        const bool inSight =
            QRect(control->mapTo(&window, QPoint(0, 0)), control->size()).intersects(window.rect());
        const bool kept = outOfSight.contains(control);
        if (!inSight && !kept && (control->focusPolicy() & Qt::TabFocus)) {
            control->setFocusPolicy(static_cast<Qt::FocusPolicy>(control->focusPolicy() & ~Qt::TabFocus));
            outOfSight.append(control);
        } else if (inSight && kept) {
            control->setFocusPolicy(static_cast<Qt::FocusPolicy>(control->focusPolicy() | Qt::TabFocus));
            outOfSight.removeAll(control);
        }
    }
}
