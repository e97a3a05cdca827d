/*
 * Sets up fixed-size modal dialogs and routes the ways of closing one by the user through
 * CancelBtn_Click.
 */
#include "platform/ui/ModalDialog.h"

#include <QCloseEvent>

#include "platform/ui/UiUnits.h"

namespace ui {

void SetUpModalDialog(QDialog& dialog, const QString& title) {
    dialog.setWindowTitle(title);
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.setModal(true);
    SetBackColor(dialog, 0xFFFFFF);
}

void SetBackColor(QWidget& window, uint32_t bgr) {
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, ColorFromBgr(bgr));
    window.setPalette(colours);
    window.setAutoFillBackground(true);
}

void CancellableDialog::HideWindow() {
    // Tells closeEvent that the program itself is closing the dialog, so that an accepted dialog
    // is not cancelled as well.
    hiding = true;
    done(QDialog::Accepted);
    hiding = false;
}

void CancellableDialog::closeEvent(QCloseEvent* event) {
    if (!hiding) CancelBtn_Click();
    event->accept();
}

// Escape arrives here. QDialog's own reject is not called, so closing is left to CancelBtn_Click.
void CancellableDialog::reject() { CancelBtn_Click(); }

}  // namespace ui
