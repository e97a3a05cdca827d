#include "kit/InputGate.h"

#include <QEvent>
#include <QWindow>
#include <algorithm>

InputGate::InputGate(const QWidget* stop, const std::vector<QPointer<QWidget>>& heldWindows)
    : stop(stop), heldWindows(heldWindows) {}

bool InputGate::eventFilter(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    // Shortcuts are not input events themselves, but they press buttons all the same. A window closed
    // meanwhile would take the song away from under the work: the child can close it once the work is
    // done. A press an assistive tool made just before the work began lands a moment later as a timer of
    // the button; it waits until the work is done. Input passes the window on its way to the control under
    // the pointer or with the focus, and is judged there.
    const bool gated = type == QEvent::Shortcut || type == QEvent::Close ||
                       ((type == QEvent::Timer || event->isInputEvent()) && receiver->isWidgetType());
    if (!gated || receiver == stop || !Held(receiver)) return false;
    if (type == QEvent::Close) event->ignore();
    return true;
}

// Whether the receiver belongs to a window that was open when the work began: a control, the window
// itself, or a shortcut or action held by either.
bool InputGate::Held(const QObject* receiver) const {
    const auto held = [this](auto matches) {
        return std::any_of(heldWindows.begin(), heldWindows.end(), matches);
    };
    for (const QObject* object = receiver; object != nullptr; object = object->parent()) {
        if (object->isWidgetType()) {
            const QWidget* window = static_cast<const QWidget*>(object)->window();
            return held([window](const QPointer<QWidget>& w) { return w == window; });
        }
        if (object->isWindowType()) {
            return held([object](const QPointer<QWidget>& w) { return w && w->windowHandle() == object; });
        }
    }
    return false;
}
