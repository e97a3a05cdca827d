/*
 * Gives a window fixed-size dialog flags and an event filter that undoes minimising.
 */
#include "kit/FixedDialog.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace ui {

void MakeFixedDialog(QWidget& window) {
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The window is the filter's parent, so the filter is deleted along with it.
    window.installEventFilter(new StayNormal(&window));
}

bool StayNormal::eventFilter(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::WindowStateChange && window != nullptr && window->isMinimized()) {
        // After the manager has finished minimising, not in the middle of it.
        QTimer::singleShot(0, window, [window] {
            // The owner is restored first, so that the dialog is shown and activated after it.
            if (QWidget* owner = window->parentWidget(); owner != nullptr && owner->window()->isMinimized()) {
                owner->window()->showNormal();
            }
            window->showNormal();
            window->activateWindow();
        });
    }
    // The event is only observed here; the base class lets it go on to the window.
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
