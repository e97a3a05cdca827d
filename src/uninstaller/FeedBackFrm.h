/*
 * Declares the feedback window with its captions, links and buttons as public members, each null
 * until the constructor has made it.
 */
#pragma once

#include <QWidget>
#include <array>

class QPushButton;
class SkinLabel;

// The window that thanks the user, offers the two feedback links and lets the uninstall go on or stop.
class FeedBackFrm : public QWidget {
    Q_OBJECT

public:
    FeedBackFrm();

    // Both end the window's use: the routines they call finish in EndProgram, which lets go of it.
    void ContinueBtn_Click();
    void CancelBtn_Click();
    void WebSiteLbl_Click(int Index);

    // The window is the Qt parent of these widgets and deletes them with itself, so they are plain
    // pointers.
    SkinLabel* Label3 = nullptr;
    SkinLabel* Label4 = nullptr;
    SkinLabel* Label1 = nullptr;
    SkinLabel* Label7 = nullptr;
    SkinLabel* Label2 = nullptr;
    std::array<SkinLabel*, 2> WebSiteLbl{};
    SkinLabel* Label9 = nullptr;
    SkinLabel* Label8 = nullptr;
    SkinLabel* Label5 = nullptr;
    SkinLabel* Label6 = nullptr;
    QPushButton* ContinueBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    SkinLabel* Label(int leftTwips, int topTwips, const QString& caption, bool bold = false);
    SkinLabel* Link(int member, int leftTwips, int topTwips, const QString& caption, bool bold);
    QPushButton* Button(int leftTwips, int widthTwips, const QString& caption);
};
