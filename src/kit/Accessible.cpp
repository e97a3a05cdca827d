/*
 * Walks a window's widget tree depth first and gathers the widgets a screen reader could not name.
 */
#include "kit/Accessible.h"

#include <QComboBox>

namespace ui {

bool ToolkitPart(const QObject& object) { return object.objectName().startsWith("qt_"); }

namespace {

void CollectUnnamed(const QWidget& parent, std::vector<const QWidget*>& unnamed) {
    for (const QObject* child : parent.children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        // Skipping here also leaves out everything inside the toolkit part.
        if (control == nullptr || ToolkitPart(*control)) continue;
        // A nested window is judged by its title, but a popup by its accessible name like an
        // ordinary control.
        if (control->isWindow() && control->windowType() != Qt::Popup) {
            if (control->windowTitle().trimmed().isEmpty()) unnamed.push_back(control);
        } else if (control->accessibleName().trimmed().isEmpty()) {
            unnamed.push_back(control);
        }
        // A drop-down list's popup and scrollers are its own parts, spoken of by its name.
        if (qobject_cast<const QComboBox*>(control) == nullptr) CollectUnnamed(*control, unnamed);
    }
}

}  // namespace

// The pointers are borrowed from the widget tree and last only as long as the widgets.
std::vector<const QWidget*> UnnamedWidgets(const QWidget& window) {
    std::vector<const QWidget*> unnamed;
    if (window.windowTitle().trimmed().isEmpty()) unnamed.push_back(&window);
    CollectUnnamed(window, unnamed);
    return unnamed;
}

}  // namespace ui
