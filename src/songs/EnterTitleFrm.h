#pragma once

#include <QDialog>
#include <array>

class HoverWatch;
class ImageBox;
class QLineEdit;
class QPushButton;
class SkinLabel;

// The small dialog where the child gives the song a title, which is also its file's name, and types
// the author's name. The caller fills the two boxes, shows it modally and applies the texts when
// OKClicked is set.
class EnterTitleFrm : public QDialog {
    Q_OBJECT

public:
    explicit EnterTitleFrm(QWidget* parent = nullptr);

    void OkBtn_Click();
    void CancelBtn_Click();

    bool OKClicked = false;

    std::array<SkinLabel*, 2> Label1;
    QLineEdit* NameTxt;
    QLineEdit* CreatedTxt;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    std::array<ImageBox*, 2> BackImg;

private:
    void CreateControls();
    void WatchHints();
    void Control_MouseMove(QWidget* control);

    HoverWatch* hints = nullptr;
};
