#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QCloseEvent;
class QFont;
class QPushButton;

namespace ui {

// A fixed-size modal dialog with a title and a close box, on a white background.
void SetUpModalDialog(QDialog& dialog, const QString& title);
// Fills the window's background with the colour, given blue byte first.
void SetBackColor(QWidget& window, uint32_t bgr);
// A button that answers the dialog, named by its caption; Enter presses it while it has the focus.
QPushButton* AnswerButton(QWidget* parent, const QString& caption, const QFont& font);

// A dialog whose close box and Escape answer as its Cancel button does. Its buttons end the showing
// with HideWindow, which does not count as a second Cancel.
class CancellableDialog : public QDialog {
    Q_OBJECT

public:
    virtual void CancelBtn_Click() = 0;

protected:
    using QDialog::QDialog;

    // Ends the modal showing; the window stays until its opener drops it.
    void HideWindow();

    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool hiding = false;
};

}  // namespace ui
