#pragma once

#include <QObject>

class QWidget;

namespace ui {

// Makes the window a dialog of its owner (the parent's window) with a title and a close box only. As a
// dialog with customised hints the window manager offers no minimise or maximise button; a manager that
// offers minimise anyway takes the dialog's owner along, so a minimised dialog is brought back at once,
// with its owner: minimising it never hides the whole program.
void MakeDialogWindow(QWidget& window);

class StayNormal : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ui
