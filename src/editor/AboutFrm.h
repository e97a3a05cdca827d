#pragma once

#include <QDialog>
#include <map>
#include <string>

class HoverWatch;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class SkinLabel;

// The About box: the program's title and build tag, the credits, how to reach the makers and links to
// their web site and mail. Opened modally from the main window and kept for later openings.
class AboutFrm : public QDialog {
    Q_OBJECT

public:
    explicit AboutFrm(QWidget* parent = nullptr);

    void Form_Load();
    void OK_Click();
    void Cancel_Btn_Click();
    void WebSiteLbl_Click(int Index);
    void ch_GotFocus();
    void ch_MouseUp();
    // Where each link leads.
    static std::string LinkTarget(int Index);

    SkinLabel* AppTitleLbl;
    SkinLabel* open_lbl;
    QGroupBox* Frame1;
    QPlainTextEdit* ch;
    QPlainTextEdit* InfoTxt;
    QGroupBox* Frame2;
    SkinLabel* AdditionLbl;
    std::map<int, SkinLabel*> WebSiteLbl;
    QPushButton* OK;
    QPushButton* Cancel_Btn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateLinks();
    void WatchHints();
    void Control_MouseMove(QWidget* control);

    HoverWatch* hints = nullptr;
};
