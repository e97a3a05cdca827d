/*
 * Sets up dialogs and their buttons, and routes the close box and Escape to one cancel handler.
 * The hiding flag separates a dialog ending itself from a user closing it.
 */
#include "kit/ModalDialog.h"

#include <QCloseEvent>
#include <QPushButton>

#include "kit/DialogWindow.h"
#include "kit/UiUnits.h"

namespace ui {

void SetUpModalDialog(QDialog& dialog, const QString& title) {
    dialog.setWindowTitle(title);
    MakeDialogWindow(dialog);
    dialog.setModal(true);
    SetBackColor(dialog, 0xFFFFFF);
}

void SetBackColor(QWidget& window, uint32_t bgr) {
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, ColorFromBgr(bgr));
    window.setPalette(colours);
    window.setAutoFillBackground(true);
}

QPushButton* AnswerButton(QWidget* parent, const QString& caption, const QFont& font) {
    auto* button = new QPushButton(caption, parent);
    button->setFont(font);
    button->setAccessibleName(caption);
    return button;
}

void CancellableDialog::HideWindow() {
    // Must be set before done, so that a close event arriving during it does not run
    // CancelBtn_Click.
    hiding = true;
    done(QDialog::Accepted);
    hiding = false;
}

void CancellableDialog::closeEvent(QCloseEvent* event) {
    if (!hiding) CancelBtn_Click();
    event->accept();
}

// The base reject is not called, so Escape closes the dialog only if CancelBtn_Click ends it.
void CancellableDialog::reject() { CancelBtn_Click(); }

}  // namespace ui
