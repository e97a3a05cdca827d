#include "kit/GuardedApplication.h"

#include <QAbstractButton>
#include <QSignalBlocker>
#include <utility>

#include "kit/FocusFrameStyle.h"
#include "platform/RunTimeError.h"
#include "services/Dialogs.h"

namespace {

// Whether a modal window keeps the pointer from the control: one is open, and the control's window is
// neither that window nor one it owns. The programs' dialogs are all modal to the whole application.
bool BlockedByModal(const QWidget& control) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return false;
    for (const QWidget* window = control.window(); window != nullptr; window = window->parentWidget()) {
        if (window == modal) return false;
    }
    return true;
}

// A press an assistive tool makes lands a moment later as a timer of the button. A window under a modal
// dialog takes none, as it takes no click: the button comes up again and tells no one it was clicked.
// The programs have no buttons that stay pressed, so the press leaves no state behind either.
bool RefusedPress(const QObject* receiver, const QEvent* event) {
    if (event->type() != QEvent::Timer) return false;
    const auto* button = qobject_cast<const QAbstractButton*>(receiver);
    return button != nullptr && BlockedByModal(*button);
}

}  // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv, std::function<services::MsgTitle()> errorTitle)
    : QApplication(argc, argv), errorTitle(std::move(errorTitle)) {
    setStyle(new FocusFrameStyle);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        const QSignalBlocker refused(RefusedPress(receiver, event) ? receiver : nullptr);
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(error);
    }
    return false;
}

void GuardedApplication::ShowError(const std::exception& error) const {
    services::MsgBox(DescribeError(error), services::MsgButtons::Ok,
                     errorTitle ? errorTitle() : services::MsgTitle());
}
