#pragma once

#include <QString>
#include <QWidget>
#include <vector>

// Names for screen readers and desktop automation. Every control carries one: its caption where it has
// one (the kit's buttons and labels take it from their caption), else what it does in a few words.
namespace ui {

template <typename W>
W* Named(W* control, const QString& name) {
    control->setAccessibleName(name);
    return control;
}

// Whether the widget is one of the toolkit's own inner parts (a scroll area's bars and view), which
// speak for the control they belong to.
bool ToolkitPart(const QObject& object);

// The window, when it has no title, and every control inside it that has no accessible name. The
// toolkit's own inner parts (names starting "qt_", and the widgets inside them, and the parts inside a
// drop-down list) are left out.
std::vector<const QWidget*> UnnamedWidgets(const QWidget& window);

}  // namespace ui
