#include "kit/DialogWindow.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "kit/FocusInSight.h"

namespace ui {

void MakeDialogWindow(QWidget& window) {
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    window.installEventFilter(new StayNormal(&window));
    window.installEventFilter(new FocusInSight(&window));
    // Whatever has the focus when the dialog opens shows it, before any key is pressed.
    window.setAttribute(Qt::WA_KeyboardFocusChange);
}

bool StayNormal::eventFilter(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::WindowStateChange && window != nullptr && window->isMinimized()) {
        // After the manager has finished minimising, not in the middle of it.
        QTimer::singleShot(0, window, [window] {
            if (QWidget* owner = window->parentWidget(); owner != nullptr && owner->window()->isMinimized()) {
                owner->window()->showNormal();
            }
            window->showNormal();
            window->activateWindow();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
