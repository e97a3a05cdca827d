/*
 * Asks for a song's title and its author, and lets the dialog be accepted with a title that is not
 * blank and not another song's. The constructor builds the controls before hooking up hints and
 * help. OkBtn_Click decides between staying open, rejecting and accepting; OKClicked becomes true
 * just on the accepting path, and the texts stay in the two boxes for the caller.
 */
#include "songs/EnterTitleFrm.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/Helpers.h"
#include "core/SongModel.h"
#include "kit/HelpContext.h"
#include "kit/HoverWatch.h"
#include "kit/ImageBox.h"
#include "kit/ModalDialog.h"
#include "kit/Palette.h"
#include "kit/SkinLabel.h"
#include "platform/TextRuntime.h"
#include "services/Dialogs.h"
#include "songfile/SongLibrary.h"
#include "songs/SongDialogParts.h"

namespace {

constexpr int CLIENT_WIDTH = 336;
constexpr int CLIENT_HEIGHT = 139;
constexpr int32_t HELP_CONTEXT = 610;

}  // namespace

EnterTitleFrm::EnterTitleFrm(QWidget* parent) : QDialog(parent) {
    ui::SetUpModalDialog(*this, " Enter Title");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    CreateControls();
    WatchHints();
    ui::SetHelpContextID(this, HELP_CONTEXT);
    ui::BindHelpKey(this, ShowHelpTopic);
}

void EnterTitleFrm::CreateControls() {
    using namespace songui;
    BackImg[0] = Decoration(this, 0, QRect(8, 94, 96, 36));
    BackImg[1] = Decoration(this, 1, QRect(112, 94, 36, 36));
    Label1[0] = Label(this, " Song Title :", QRect(8, 14, 92, 22));
    Label1[0]->SetForeColor(ui::BLUE);
    NameTxt = TextBox(this, "Song title", QRect(104, 12, 224, 26));
    NameTxt->setText("This is the name");
    Label1[1] = Label(this, " Created by:", QRect(8, 52, 92, 22));
    Label1[1]->SetForeColor(ui::BLUE);
    CreatedTxt = TextBox(this, "Created by", QRect(104, 50, 224, 26));
    OkBtn = Button(this, "OK", QRect(156, 98, 80, 30));
    CancelBtn = Button(this, "Cancel", QRect(248, 98, 80, 30));
    // Connected after the placeholder text is set, so the filter acts on later changes, including
    // a title the caller puts in.
    songui::KeepValidSongName(NameTxt);
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, &EnterTitleFrm::OkBtn_Click);
    connect(CancelBtn, &QPushButton::clicked, this, &EnterTitleFrm::CancelBtn_Click);
}

void EnterTitleFrm::WatchHints() {
    hints = new HoverWatch([this](QWidget* control) { Control_MouseMove(control); }, this);
    // The dialog itself and its labels and pictures are watched so that moving onto them from a
    // text box reaches the last branch of Control_MouseMove and clears the hint.
    for (QWidget* control :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(Label1[0]), static_cast<QWidget*>(Label1[1]),
          static_cast<QWidget*>(NameTxt), static_cast<QWidget*>(CreatedTxt),
          static_cast<QWidget*>(BackImg[0]), static_cast<QWidget*>(BackImg[1])}) {
        hints->Watch(control);
    }
}

void EnterTitleFrm::OkBtn_Click() {
    ShowHint("");
    const std::string name = NameTxt->text().toStdString();
    if (Trim(name).empty()) {
        services::MsgBox("Please enter a song name");
        return;
    }
    // The current song may keep its own name in any letter case: with SongFileName "Tune", typing
    // "TUNE" skips the folder check. Another song's name is looked up in the folder at the moment
    // of the click.
    if (!EqualsNoCase(name, SongFileName) && SongFileExists(name)) {
        const int answer = services::MsgBox(
            "A song with this name already exists\r\n" + name + "\r\nPlease type another name",
            services::MsgButtons::OkCancel);
        // OK returns to the open dialog for another name; Cancel gives up the whole dialog.
        if (answer != services::ANSWER_CANCEL) return;
        reject();
        return;
    }
    // Set before accept(), which ends the modal loop, so that the caller finds it when the dialog
    // returns.
    OKClicked = true;
    accept();
}

void EnterTitleFrm::CancelBtn_Click() { reject(); }

void EnterTitleFrm::Control_MouseMove(QWidget* control) {
    if (control == NameTxt) {
        ShowHint("You can change the name of this song here");
    } else if (control == CreatedTxt) {
        ShowHint("You can type your name here");
    } else {
        ShowHint("");
    }
}
