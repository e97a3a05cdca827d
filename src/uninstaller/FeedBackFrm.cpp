/*
 * Builds the feedback window from fixed positions and turns its clicks into calls to the uninstall
 * routines. The two buttons hide the window and then continue or cancel; the links open a page or
 * a mail and leave the window up. Closing the window ends the program as not uninstalled, without
 * the message that the cancel button brings.
 */
#include "uninstaller/FeedBackFrm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "kit/Accessible.h"
#include "kit/DialogWindow.h"
#include "kit/FocusFrame.h"
#include "kit/Palette.h"
#include "kit/SkinLabel.h"
#include "kit/UiUnits.h"
#include "platform/RunTimeError.h"
#include "services/Dialogs.h"
#include "services/Shell.h"
#include "uninstaller/UninstIcon.h"
#include "uninstaller/UninstMod.h"

namespace {

// Positions and sizes are in twips, 1440 to the inch, so the window is about 4.1 inches wide; they
// become pixels only where they are used.
constexpr int CLIENT_WIDTH_TWIPS = 5910;
constexpr int CLIENT_HEIGHT_TWIPS = 4125;
constexpr int LEFT_TWIPS = 240;
constexpr int BUTTON_TOP_TWIPS = 3600;
constexpr int BUTTON_HEIGHT_TWIPS = 375;
constexpr uint32_t LINK_BLUE = ui::BLUE;
const char* const TEXT_FONT = ui::VERDANA_FAMILY;
const char* const BUTTON_FONT = ui::SANS_SERIF_FAMILY;

}  // namespace

FeedBackFrm::FeedBackFrm() : QWidget(nullptr) {
    ui::MakeDialogWindow(*this);
    setWindowTitle(" Request Feedback");
    setWindowIcon(QIcon(QPixmap::fromImage(UninstallerIcon())));
    setFixedSize(ui::PixelsOfTwips(CLIENT_WIDTH_TWIPS), ui::PixelsOfTwips(CLIENT_HEIGHT_TWIPS));
    Label3 = Label(LEFT_TWIPS, 120, "Hello");
    Label4 = Label(LEFT_TWIPS, 480, "Thank you for trying Quorvel Product.", true);
    Label1 = Label(LEFT_TWIPS, 840, "For some reason you have decided to uninstall.");
    Label7 = Label(LEFT_TWIPS, 1200, "Please help us improve.", true);
    Label2 = Label(LEFT_TWIPS, 1560, "We request you to fill in a quick survey about this product.");
    // The first argument is the link's place in WebSiteLbl and also what its click handler
    // receives: 0 opens the page, 1 the mail.
    WebSiteLbl[0] = Link(0, LEFT_TWIPS, 1920, "Click here to fillup a feedback form in our website", true);
    Label9 = Label(1080, 2160, "(no need to enter email address, only few clicks)");
    Label8 = Label(LEFT_TWIPS, 2520, "Or, if you prefer to send an email,");
    WebSiteLbl[1] = Link(1, 3480, 2520, "Click here", false);
    Label5 = Label(LEFT_TWIPS, 2880, "Thanks,");
    Label6 = Label(LEFT_TWIPS, 3180, "The Quorvel Team");
    ContinueBtn = Button(1560, 2055, "Continue Uninstall ..");
    CancelBtn = Button(3840, 1935, "Cancel  Uninstall");
    connect(ContinueBtn, &QPushButton::clicked, this, &FeedBackFrm::ContinueBtn_Click);
    connect(CancelBtn, &QPushButton::clicked, this, &FeedBackFrm::CancelBtn_Click);
    // Without a primary screen the window is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

SkinLabel* FeedBackFrm::Label(int leftTwips, int topTwips, const QString& caption, bool bold) {
    auto* label = new SkinLabel(caption, this);
    label->setFont(ui::KitFont(TEXT_FONT, 9, bold));
    label->move(ui::PixelsOfTwips(leftTwips), ui::PixelsOfTwips(topTwips));
    label->SetAutoSize(true);
    return label;
}

SkinLabel* FeedBackFrm::Link(int member, int leftTwips, int topTwips, const QString& caption, bool bold) {
    SkinLabel* link = Label(leftTwips, topTwips, caption);
    link->setFont(ui::KitFont(TEXT_FONT, 9, bold, true));
    // Label sized the caption in the plain font; the font has changed since, so automatic sizing
    // is asked for again.
    link->SetAutoSize(true);
    link->SetForeColor(LINK_BLUE);
    link->setCursor(Qt::PointingHandCursor);
    connect(link, &SkinLabel::Click, this, [this, member] { WebSiteLbl_Click(member); });
    return link;
}

QPushButton* FeedBackFrm::Button(int leftTwips, int widthTwips, const QString& caption) {
    // The name is the caption with its runs of blanks made single: "Cancel  Uninstall" has two in
    // the middle, its name one.
    auto* button = ui::Named(new QPushButton(caption, this), caption.simplified());
    button->setFont(ui::KitFont(BUTTON_FONT, 9.75));
    const QRect design(ui::PixelsOfTwips(leftTwips), ui::PixelsOfTwips(BUTTON_TOP_TWIPS),
                       ui::PixelsOfTwips(widthTwips), ui::PixelsOfTwips(BUTTON_HEIGHT_TWIPS));
    // The designed size is too small for "Continue Uninstall .." in the fonts that ship.
    button->setGeometry(ui::RoomForCaption(design, button->fontMetrics(), caption));
    return button;
}

void FeedBackFrm::ContinueBtn_Click() {
    // ContinueUninstall returns only when the setup uninstaller has ended or a step has failed, so
    // the window is taken away before it, not after.
    hide();
    ContinueUninstall();
}

void FeedBackFrm::CancelBtn_Click() {
    hide();
    CancelUninstall();
}

void FeedBackFrm::WebSiteLbl_Click(int Index) {
    // An exception must not escape into Qt's event loop. The failure is shown instead, and the
    // user can still continue or cancel.
    try {
        services::Shell().Open(Index == 0 ? FeedbackPage : FeedbackMailLink());
    } catch (const std::exception& error) {
        services::MsgBox(DescribeError(error), services::MsgButtons::Ok, UninstallTitle());
    }
}

void FeedBackFrm::closeEvent(QCloseEvent* event) {
    event->accept();
    // EndProgram deletes the window with deleteLater, so this object outlives its own close
    // handler.
    EndProgram(UNINSTALL_NOT_DONE);
}
