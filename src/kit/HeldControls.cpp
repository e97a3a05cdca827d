#include "kit/HeldControls.h"

#include "kit/Accessible.h"

HeldControls::HeldControls(const std::vector<QPointer<QWidget>>& windows, const QWidget* kept) {
    for (const QPointer<QWidget>& window : windows) {
        if (!window) continue;
        focus.emplace_back(window, window->focusWidget());
        Hold(*window, kept);
    }
}

HeldControls::~HeldControls() {
    for (const HeldSlider& held : sliders) {
        if (!held.Slider) continue;
        held.Slider->setValue(held.Value);
        held.Slider->blockSignals(held.WasBlocked);
    }
    for (const QPointer<QWidget>& control : disabled) {
        if (control) control->setEnabled(true);
    }
    for (const auto& [window, control] : focus) {
        if (window && control && window->focusWidget() != control) control->setFocus(Qt::OtherFocusReason);
    }
}

void HeldControls::Hold(QWidget& parent, const QWidget* kept) {
    for (QObject* child : parent.children()) {
        auto* control = qobject_cast<QWidget*>(child);
        // Windows owned by this one (its dialogs) are held on their own when they are open.
        if (control == nullptr || control->isWindow() || control == kept) continue;
        if (kept != nullptr && control->isAncestorOf(kept)) {
            Hold(*control, kept);
        } else {
            // A control already disabled for a reason of its own is left alone, and stays so afterwards.
            if (control->isEnabled()) {
                control->setEnabled(false);
                disabled.emplace_back(control);
            }
            HoldSliders(*control);
        }
    }
}

// Disabling a frame disables what it holds, but an assistive tool sets a value all the same: every
// slider and scroll bar inside is held, however deep. The toolkit's own inner scroll bars (of a list or
// a text box) only move their box's view and are left to follow it.
void HeldControls::HoldSliders(QWidget& control) {
    if (auto* slider = qobject_cast<QAbstractSlider*>(&control)) {
        const int value = slider->value();
        sliders.push_back({slider, value, slider->blockSignals(true)});
    }
    for (QObject* child : control.children()) {
        auto* inner = qobject_cast<QWidget*>(child);
        if (inner != nullptr && !inner->isWindow() && !ui::ToolkitPart(*inner)) HoldSliders(*inner);
    }
}
