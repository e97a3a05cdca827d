/*
 * Builds a fixed-size modal dialog and turns pointer, focus and click events in it into hints and
 * opened links. The constructor creates the controls and links first, then has them watched and
 * fills in the build tag, since those last steps use the widgets made before. Pointer moves arrive
 * through HoverWatch, while the credits box is followed by an event filter. Hints go out through
 * ShowHint, so both closing buttons clear the hint before the dialog ends.
 */
#include "editor/AboutFrm.h"

#include <QEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>
#include <vector>

#include "core/Helpers.h"
#include "kit/Accessible.h"
#include "kit/DialogWindow.h"
#include "kit/HoverWatch.h"
#include "kit/Palette.h"
#include "kit/SkinLabel.h"
#include "kit/UiUnits.h"
#include "services/Dialogs.h"

namespace {

constexpr const char* BUILD_TAG = "Rel1";
// The design size is the outer frame; the inside is that less a classic dialog border and caption.
constexpr int CLIENT_WIDTH = 408 - 6;
// The inside comes to 402 by 333 pixels. The positions below are fixed to fit it: the Cancel
// button ends at 314 + 80 = 394 across and 300 + 26 = 326 down.
constexpr int CLIENT_HEIGHT = 359 - 26;
using ui::BLUE;
using ui::DARK_RED;
using ui::WHITE;

// The maker's real addresses are not known to this build; example.com is reserved for such stand-ins.
constexpr const char* WEB_PAGE = "https://www.example.com/music-software.html#ZubiComposer";
constexpr const char* CONTACT_PAGE = "https://www.example.com/contact.html#ZubiComposer";
constexpr const char* SUPPORT_MAIL = "support@example.com";
// Spaces are written as %20 so that every mail program reads the subject whole.
constexpr const char* MAIL_SUBJECT = "Quorvel%20Zubi%20Composer%20Question";

constexpr const char* CREDITS =
    "Paint your music, play it, sing along and save it as your own song.\n"
    "Program, pictures and sounds: the Quorvel team.\n"
    "Thanks to all the young composers who tried it first and told us what to make better.";

// The parent owns the label and deletes it, and place is measured from the parent's top left
// corner.
SkinLabel* Label(QWidget* parent, const QString& caption, const QFont& font, QRect place) {
    auto* label = new SkinLabel(caption, parent);
    label->setFont(font);
    label->SetForeColor(BLUE);
    label->setGeometry(place);
    return label;
}

// Long lines wrap at the box's width, so the text stays readable without a horizontal scroll bar.
QPlainTextEdit* TextBox(QWidget* parent, const QString& text, QRect place) {
    auto* box = new QPlainTextEdit(text, parent);
    box->setReadOnly(true);
    box->setFont(ui::KitFont(ui::ARIAL_FAMILY, 9));
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setGeometry(place);
    return box;
}

}  // namespace

AboutFrm::AboutFrm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString(" About ") + services::PROGRAM_TITLE);
    ui::MakeDialogWindow(*this);
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    setModal(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ui::ColorFromBgr(WHITE));
    colours.setColor(QPalette::WindowText, ui::ColorFromBgr(BLUE));
    setPalette(colours);
    setAutoFillBackground(true);
    CreateControls();
    CreateLinks();
    WatchHints();
    Form_Load();
}

void AboutFrm::CreateControls() {
    AppTitleLbl =
        Label(this, services::PROGRAM_TITLE, ui::KitFont(ui::ARIAL_FAMILY, 18, true), QRect(8, 8, 300, 30));
    AppTitleLbl->SetForeColor(DARK_RED);
    AppTitleLbl->SetAutoSize(true);
    open_lbl = Label(this, QString(), ui::KitFont(ui::ARIAL_FAMILY, 11.25, true), QRect(330, 14, 64, 20));
    // The caption is still empty here; Form_Load sets it once all the controls exist.
    open_lbl->setAccessibleName("Release");
    open_lbl->setAlignment(Qt::AlignRight | Qt::AlignTop);

    Frame1 = ui::Named(new QGroupBox("About this program", this), "About this program");
    Frame1->setGeometry(8, 40, 386, 160);
    ch = ui::Named(TextBox(Frame1, CREDITS, QRect(10, 20, 366, 84)), "Credits");
    InfoTxt = TextBox(Frame1, QString("Web site: www.example.com\nQuestions and ideas: ") + SUPPORT_MAIL,
                      QRect(10, 108, 366, 44));
    InfoTxt->setAccessibleName("Web site and questions");
    // Focus events go to the box itself but mouse events to its viewport, so the filter must sit
    // on both.
    ch->installEventFilter(this);
    ch->viewport()->installEventFilter(this);

    OK = ui::Named(new QPushButton("OK", this), "OK");
    OK->setGeometry(226, 300, 80, 26);
    // Enter presses this button unless another button has the focus.
    OK->setDefault(true);
    Cancel_Btn = ui::Named(new QPushButton("Cancel", this), "Cancel");
    Cancel_Btn->setGeometry(314, 300, 80, 26);
    connect(OK, &QPushButton::clicked, this, &AboutFrm::OK_Click);
    connect(Cancel_Btn, &QPushButton::clicked, this, &AboutFrm::Cancel_Btn_Click);
}

void AboutFrm::CreateLinks() {
    Frame2 = ui::Named(new QGroupBox(this), "Our other programs");
    Frame2->setGeometry(8, 204, 386, 92);
    AdditionLbl =
        Label(Frame2, "In addition to this we also have other music softwares. Please visit our web site.",
              ui::KitFont(ui::ARIAL_FAMILY, 9), QRect(10, 8, 366, 32));
    AdditionLbl->setWordWrap(true);
    AdditionLbl->setCursor(Qt::PointingHandCursor);
    // The numbers are the Index values LinkTarget understands and the keys of WebSiteLbl. They
    // needn't be consecutive: 3 takes LinkTarget's default branch.
    const std::pair<int, QString> links[] = {
        {0, "Click here to visit our web site: www.example.com"},
        {1, "Click here to ask a question"},
        {3, "Email"},
    };
    // The links start at 42, 58 and 74. The last ends at 74 + 15 = 89, just inside the frame's
    // height of 92, so a fourth would need a taller frame.
    int top = 42;
    for (const auto& [index, caption] : links) {
        SkinLabel* link = Label(Frame2, caption, ui::KitFont(ui::TAHOMA_FAMILY, 8.25, false, true),
                                QRect(10, top, 366, 15));
        link->setCursor(Qt::PointingHandCursor);
        // The index is captured by value, because the loop's variables are gone by the time a link
        // is clicked.
        connect(link, &SkinLabel::Click, this, [this, index] { WebSiteLbl_Click(index); });
        WebSiteLbl[index] = link;
        top += 16;
    }
}

void AboutFrm::WatchHints() {
    hints = new HoverWatch([this](QWidget* control) { Control_MouseMove(control); }, this);
    // The casts give the list a single element type. For the text box it is the viewport that is
    // watched, as the pointer moves over the text arrive there, and Control_MouseMove compares
    // against that same viewport.
    for (QWidget* control :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(Frame1), InfoTxt->viewport(),
          static_cast<QWidget*>(open_lbl), static_cast<QWidget*>(OK), static_cast<QWidget*>(Cancel_Btn)}) {
        hints->Watch(control);
    }
    for (const auto& [index, link] : WebSiteLbl) hints->Watch(link);
}

void AboutFrm::Form_Load() { open_lbl->SetCaption(QString("(") + BUILD_TAG + ")"); }

void AboutFrm::OK_Click() {
    // Cleared first, or a hint from this dialog would stay on the hint line after it has closed.
    ShowHint("");
    accept();
}

void AboutFrm::Cancel_Btn_Click() {
    ShowHint("");
    reject();
}

// Any Index other than 0 and 1 gives the mail link, whose subject is already filled in.
std::string AboutFrm::LinkTarget(int Index) {
    switch (Index) {
        case 0:
            return WEB_PAGE;
        case 1:
            return CONTACT_PAGE;
        default:
            return std::string("mailto:") + SUPPORT_MAIL + "?subject=" + MAIL_SUBJECT;
    }
}

void AboutFrm::WebSiteLbl_Click(int Index) { OpenWithShell(LinkTarget(Index)); }

// The credits can be read but not edited or selected from the keyboard.
void AboutFrm::ch_GotFocus() { OK->setFocus(); }

void AboutFrm::ch_MouseUp() { ShowHint("Author"); }

// Both handlers only add to what the box does: the event is then passed to the base class, whose
// answer decides whether it goes on to the box. A focus arriving at the credits is sent on to OK
// at once.
bool AboutFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ch && event->type() == QEvent::FocusIn) ch_GotFocus();
    if (watched == ch->viewport() && event->type() == QEvent::MouseButtonRelease) ch_MouseUp();
    return QDialog::eventFilter(watched, event);
}

// Controls without a hint of their own clear the line, so "Contact info" disappears when the
// pointer moves on to a button or the frame. The credits box isn't in the watched list; its
// "Author" hint comes from the event filter instead.
void AboutFrm::Control_MouseMove(QWidget* control) {
    if (control == InfoTxt->viewport()) {
        ShowHint("Contact info");
    } else if (control == open_lbl) {
        ShowHint("Version");
    } else {
        ShowHint("");
    }
}
