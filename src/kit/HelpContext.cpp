/*
 * Keeps a help number on each widget as a dynamic property and, on F1, climbs from the focused
 * control through its parents to the nearest number.
 */
#include "kit/HelpContext.h"

#include <QShortcut>
#include <QWidget>

namespace ui {
namespace {

constexpr const char* PROPERTY = "HelpContextID";

}  // namespace

void SetHelpContextID(QWidget* control, int32_t contextId) { control->setProperty(PROPERTY, contextId); }

int32_t HelpContextOf(const QWidget* control) {
    for (; control != nullptr; control = control->parentWidget()) {
        // A widget without the property yields 0 here, so setting 0 means the same as setting
        // nothing: the search goes on to the parent.
        const int32_t contextId = control->property(PROPERTY).toInt();
        if (contextId != 0) return contextId;
    }
    return 0;
}

QWidget* FocusedControl(QWidget* window) {
    QWidget* focused = window->focusWidget();
    return focused != nullptr ? focused : window;
}

void BindHelpKey(QWidget* window, std::function<void(int32_t contextId)> show) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window,
                     [window, show = std::move(show)] { show(HelpContextOf(FocusedControl(window))); });
}

}  // namespace ui
