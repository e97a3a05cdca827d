/*
 * Runs the song library window in three modes: opening a listed song, saving under a typed name
 * and naming a new song. The constructor wires the controls and restores the saved width;
 * InitilizeThisWindow then sets the mode, lays the window out for it and fills the list. The list
 * box, songFiles and SongNames are filled together and share one numbering, in which 0 means no
 * song. A confirmed choice leaves through Accept, while copy, rename and delete change the files
 * at once and list them anew.
 */
#include "songs/SongSelFrm.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

#include "core/Helpers.h"
#include "core/Settings.h"
#include "core/SongModel.h"
#include "kit/HelpContext.h"
#include "kit/HoverWatch.h"
#include "kit/ImageBox.h"
#include "kit/ModalDialog.h"
#include "kit/Palette.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"
#include "kit/UiUnits.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "services/Dialogs.h"
#include "songfile/SongExport.h"
#include "songfile/SongLibrary.h"
#include "songs/SongDialogParts.h"

namespace {

constexpr const char* SECTION = "SongSelectWindow";
// Inside sizes of the two layouts: the advanced one shows the column right of the simple one.
constexpr int ADVANCED_WIDTH = 457;
constexpr int SIMPLE_WIDTH = 353;
constexpr int CLIENT_HEIGHT = 384;
constexpr const char* SELECT_HINT = "Click on the song name in the list to select one";

// What differs between the modes. The list ends at 56 + 257 = 313 in open mode but at 44 + 211 =
// 255 in the other two, which also show the controls for the typed name.
struct ModeLayout {
    const char* Caption;
    uint32_t Back;
    const char* ListTitle;
    const char* TextTitle;
    int ListTitleTop;
    int ListTop;
    int ListHeight;
    int32_t HelpContext;
};

// Returns nullptr for an unknown mode, which callers must test. The layouts are static, so the
// pointer stays valid after the return.
const ModeLayout* LayoutOf(int32_t mode) {
    static const ModeLayout OPEN{
        " Open song", ui::LIGHT_YELLOW, " Select a song and click OK to open", "", 32, 56, 257, 520};
    static const ModeLayout SAVE{" Save song",
                                 ui::RED,
                                 " List of available songs",
                                 " Check the song name and Click OK to save",
                                 20,
                                 44,
                                 211,
                                 530};
    static const ModeLayout NEW{
        " New song", ui::WHITE, " List of available songs", " Type the song name here and click OK", 20, 44,
        211,         510};
    switch (mode) {
        case SongSelFrm::MODE_OPEN:
            return &OPEN;
        case SongSelFrm::MODE_SAVE:
            return &SAVE;
        case SongSelFrm::MODE_NEW:
            return &NEW;
        default:
            return nullptr;
    }
}

std::string TextOf(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

// CreateControls has to run first, since the later steps use the controls. The list stays unfilled
// until InitilizeThisWindow is called with a mode.
SongSelFrm::SongSelFrm(QWidget* parent) : QDialog(parent) {
    ui::SetUpModalDialog(*this, " Song library");
    CreateControls();
    songui::KeepValidSongName(SongNameTxt);
    ConnectHandlers();
    WatchHints();
    ui::BindHelpKey(this, ShowHelpTopic);
    Form_Load();
}

// Saving here keeps the chosen width however the window was closed.
SongSelFrm::~SongSelFrm() { Form_Unload(); }

void SongSelFrm::ConnectHandlers() {
    for (int i = 0; i < 2; ++i)
        connect(AdvBtn[i], &QPushButton::clicked, this, [this, i] { AdvBtn_Click(i); });
    OkBtn->setDefault(true);
    // Both OK buttons share one handler, as both Cancel buttons do below, so the two layouts
    // behave alike.
    for (QPushButton* ok : {OkBtn, Ok2Btn})
        connect(ok, &QPushButton::clicked, this, &SongSelFrm::OkBtn_Click);
    connect(SngNmLst, &QListWidget::itemDoubleClicked, this, &SongSelFrm::SngNmLst_DblClick);
    for (QPushButton* cancel : {CancelBtn, Cancel2Btn})
        connect(cancel, &QPushButton::clicked, this, &SongSelFrm::CancelBtn_Click);
    connect(CopyBtn, &QPushButton::clicked, this, &SongSelFrm::CopyBtn_Click);
    connect(RenameBtn, &QPushButton::clicked, this, &SongSelFrm::RenameBtn_Click);
    connect(DeleteBtn, &QPushButton::clicked, this, &SongSelFrm::DeleteBtn_Click);
    connect(HelpBtn, &PictureButton::clicked, this, &SongSelFrm::HelpBtn_Click);
    connect(SavWavBtn, &PictureButton::clicked, this, &SongSelFrm::SavWavBtn_Click);
}

void SongSelFrm::WatchHints() {
    hints = new HoverWatch([this](QWidget* control) { Control_MouseMove(control); }, this);
    // The list is watched through its viewport, the child widget that receives the mouse events
    // over the rows; Control_MouseMove compares with the same pointer.
    const QWidget* watched[] = {this,         ListTitleLbl, SngNmLst->viewport(),
                                TextTitleLbl, SongNmLbl,    SongNameTxt,
                                OkBtn,        CancelBtn,    AdvBtn[0],
                                AdvBtn[1],    HelpBtn,      Ok2Btn,
                                Cancel2Btn,   CopyBtn,      RenameBtn,
                                DeleteBtn,    Image1[0],    Image1[1]};
    for (const QWidget* control : watched) hints->Watch(const_cast<QWidget*>(control));
}

void SongSelFrm::Form_Load() {
    // The setting is text, so it is turned into a whole number first: "1" gives the advanced
    // layout, and SetAdvancedMode takes any number other than 1 as simple.
    SetAdvancedMode(static_cast<int32_t>(std::floor(Val(ReadSetting(SECTION, "Advanced", "0")))));
}

void SongSelFrm::Form_Unload() { WriteSetting(SECTION, "Advanced", std::to_string(AdvancedMode)); }

// Exactly one of the two switch buttons is visible, the one leading to the other layout.
void SongSelFrm::SetAdvancedMode(int32_t m) {
    AdvancedMode = m == 1 ? 1 : 0;
    setFixedSize(AdvancedMode == 1 ? ADVANCED_WIDTH : SIMPLE_WIDTH, CLIENT_HEIGHT);
    AdvBtn[0]->setVisible(AdvancedMode == 1);
    AdvBtn[1]->setVisible(AdvancedMode != 1);
}

// The button's index is the mode it switches to: AdvBtn[0], visible in the advanced layout, leads
// to simple.
void SongSelFrm::AdvBtn_Click(int Index) { SetAdvancedMode(Index); }

void SongSelFrm::InitilizeThisWindow(const int32_t& OpSvMod) {
    // Stored before the two calls below, which both read it: one for the layout, the other for the
    // text of an empty list.
    DialogMode = OpSvMod;
    LayOutForMode();
    RefreshSongList();
}

void SongSelFrm::LayOutForMode() {
    const ModeLayout* layout = LayoutOf(DialogMode);
    // An unknown mode leaves the window as it was.
    if (layout == nullptr) return;
    setWindowTitle(layout->Caption);
    ui::SetBackColor(*this, layout->Back);
    ListTitleLbl->SetCaption(layout->ListTitle);
    TextTitleLbl->SetCaption(layout->TextTitle);
    ListTitleLbl->move(ListTitleLbl->x(), layout->ListTitleTop);
    SngNmLst->setGeometry(SngNmLst->x(), layout->ListTop, SngNmLst->width(), layout->ListHeight);
    const bool typed = DialogMode != MODE_OPEN;
    for (QWidget* control : {static_cast<QWidget*>(TextTitleLbl), static_cast<QWidget*>(SongNmLbl),
                             static_cast<QWidget*>(SongNameTxt)}) {
        control->setVisible(typed);
    }
    SavWavBtn->setVisible(DialogMode == MODE_SAVE);
    ui::SetHelpContextID(this, layout->HelpContext);
}

// Also run after each copy, rename or delete. Clearing the list drops the selection, so the user
// picks a song again before the next action.
void SongSelFrm::RefreshSongList() {
    SngNmLst->clear();
    songFiles = ListSongs();
    ItemCount = static_cast<int32_t>(songFiles.size());
    // Element 0 stays unused so that list row r is song r + 1.
    songFiles.insert(songFiles.begin(), ListedSong{});
    SongNames.clear();
    // The empty entry 0 is carried over too, so that one index finds a song's name here and its
    // file in songFiles.
    for (const ListedSong& song : songFiles) SongNames.push_back(song.Name);
    for (int32_t i = 1; i <= ItemCount; ++i) SngNmLst->addItem(QString::fromStdString(SongNames[i]));
    // The filler rows below are not songs: ItemCount stays 0, and by that SelectedSong and
    // SngNmLst_DblClick tell them apart.
    if (ItemCount > 0) return;
    if (DialogMode == MODE_OPEN) {
        SngNmLst->addItem("No song found");
    } else if (DialogMode == MODE_SAVE || DialogMode == MODE_NEW) {
        SngNmLst->addItem(" ");
    }
}

// Gives the song number of the selected row, or 0. Row 0 is song 1; in an empty library the filler
// row also gives 1, which exceeds an ItemCount of 0 and so becomes 0.
int32_t SongSelFrm::SelectedSong() const {
    const QList<QListWidgetItem*> selected = SngNmLst->selectedItems();
    if (selected.isEmpty()) return 0;
    const int32_t s = SngNmLst->row(selected.first()) + 1;
    return s >= 1 && s <= ItemCount ? s : 0;
}

// Wraps SelectedSong for the actions that need a song: when there is none, it shows the hint while
// the refusal is on screen, then returns 0, on which the callers stop.
int32_t SongSelFrm::SongToWorkOn(const std::string& refusal) {
    const int32_t s = SelectedSong();
    if (s >= 1) return s;
    ShowHint(SELECT_HINT);
    services::MsgBox(refusal);
    ShowHint("");
    return 0;
}

// Only the open mode takes its song from the list; the other modes take the typed name.
void SongSelFrm::SngNmLst_DblClick(QListWidgetItem* item) {
    // A filler row is row 0 with ItemCount 0, so the comparison fails and the double click does
    // nothing.
    if (DialogMode == MODE_OPEN && SngNmLst->row(item) < ItemCount) OkBtn_Click();
}

void SongSelFrm::OkBtn_Click() {
    ShowHint("");
    if (DialogMode == MODE_OPEN) {
        const int32_t s = SongToWorkOn("Song not selected");
        if (s < 1) return;
        // The listed path is handed over as it is, since the file's extension may be spelled in
        // another letter case than SongFilePath would build. The save and new modes hand over a
        // name alone.
        FileSelected = songFiles[s].File;
        Accept(SongNames[s]);
        return;
    }
    if (DialogMode != MODE_SAVE && DialogMode != MODE_NEW) return;
    const std::string name = TextOf(SongNameTxt);
    if (AcceptsTypedName(name)) Accept(name);
}

// Decides whether the typed name may be used, asking the user when it would overwrite a song. A
// listed "Tune" makes "tune" a taken name.
bool SongSelFrm::AcceptsTypedName(const std::string& name) {
    const bool saving = DialogMode == MODE_SAVE;
    if (Trim(name).empty()) {
        if (saving) ShowHint("Type a name in song name text box");
        services::MsgBox("Please enter a song name");
        ShowHint("");
        return false;
    }
    // The song's own file may be saved over without asking; a new song has no file of its own yet.
    if (saving && EqualsNoCase(name, SongFileName)) return true;
    // The folder may have changed since it was listed: a song saved there meanwhile is asked about too.
    if (!HoldsSongName(SongNames, name) && !SongFileExists(name)) return true;
    if (saving) ShowHint("Recommended to click 'No' and then save with another name");
    // The second button, No, is the default, so a hasty Enter does not overwrite a song.
    const int answer =
        services::MsgBox("A song with this name already exists\r\n" + name + "\r\nDo you wish to overwrite?",
                         services::MsgButtons::YesNo, services::MsgDefault::Button2);
    if (saving) ShowHint("");
    return answer == services::ANSWER_YES;
}

void SongSelFrm::Accept(const std::string& name) {
    // Both results are in place before accept() closes the window.
    NameSelected = name;
    OKClicked = true;
    accept();
}

void SongSelFrm::CancelBtn_Click() { reject(); }

// Escape and the window's close button also arrive here through QDialog, so the hint is cleared on
// those ways out too.
void SongSelFrm::reject() {
    ShowHint("");
    QDialog::reject();
}

void SongSelFrm::CopyBtn_Click() {
    // Errors are caught inside the handler because Qt does not support exceptions leaving a slot;
    // rename and delete do the same.
    try {
        const int32_t s = SongToWorkOn("Select a song to copy");
        if (s < 1) return;
        // The new name continues from the selected one: "Tune" becomes "Tune1", and copying
        // "Tune1" gives "Tune11". Listing again afterwards lets the next copy see the name just
        // used.
        CopySongFile(songFiles[s], CopyNameFor(SongNames[s], SongNames));
        RefreshSongList();
    } catch (const std::exception& error) {
        ShowHint("");
        services::MsgBox("Error Copying file\r\n" + DescribeError(error));
    }
}

void SongSelFrm::RenameBtn_Click() {
    try {
        const int32_t s = SongToWorkOn("Select a song to rename");
        if (s < 1) return;
        const std::string old = SongNames[s];
        const std::string answer =
            services::Dialogs().InputBox("Enter the new name", services::PROGRAM_TITLE, old);
        // An empty answer leaves the song as it is, without a message.
        if (answer.empty()) return;
        // The input box lacks the filter of SongNameTxt, so the name is made valid here, before it
        // is compared and used.
        const std::string name = ValidSongName(answer);
        // The list includes the song being renamed, so changing just its letter case, "Tune" to
        // "TUNE", is refused as well. RenameSongFile checks the folder again for songs added since
        // the listing.
        if (HoldsSongName(SongNames, name)) {
            services::MsgBox("Rename Failed\r\nA song with this name already exists\r\n" + name);
            return;
        }
        RenameSongFile(songFiles[s], name);
        RefreshSongList();
    } catch (const std::exception& error) {
        ShowHint("");
        services::MsgBox("Error Renaming file\r\n" + DescribeError(error));
    }
}

void SongSelFrm::DeleteBtn_Click() {
    try {
        const int32_t s = SongToWorkOn("Select a song to delete");
        if (s < 1) return;
        // Fetched before the question so that the message names the song that songFiles[s] refers
        // to.
        const std::string name = SongNames[s];
        ShowHint("Click Yes to delete, No to keep");
        const int answer = services::MsgBox("Do you want to delete this song?\r\n" + name,
                                            services::MsgButtons::YesNo, services::MsgDefault::Button2);
        if (answer == services::ANSWER_YES) {
            // The file goes first and the list is rebuilt after it, because rebuilding renumbers
            // the songs and s would no longer fit.
            DeleteSongFile(songFiles[s]);
            RefreshSongList();
        }
        ShowHint("");
    } catch (const std::exception& error) {
        // A throw skips the clearing above, so the question's hint is removed here before the
        // error is shown.
        ShowHint("");
        services::MsgBox("Error Deleting file\r\n" + DescribeError(error));
    }
}

void SongSelFrm::HelpBtn_Click() {
    const ModeLayout* layout = LayoutOf(DialogMode);
    // The button takes over the help topic of the current mode, 520 for open, 530 for save and 510
    // for new, before that topic is read back and shown.
    if (layout != nullptr) ui::SetHelpContextID(HelpBtn, layout->HelpContext);
    HelpBtn->setFocus();
    ShowHelpTopic(ui::HelpContextOf(HelpBtn));
}

void SongSelFrm::SavWavBtn_Click() { ExportSongAsWave(); }

// Picks the hint for the control under the mouse. Widgets without a branch of their own, such as
// the window and its labels, clear it.
void SongSelFrm::Control_MouseMove(QWidget* control) {
    const bool open = DialogMode == MODE_OPEN;
    const bool typed = DialogMode == MODE_SAVE || DialogMode == MODE_NEW;
    if (control == AdvBtn[0]) {
        ShowHint("Make is simple button, Click on it");
    } else if (control == AdvBtn[1]) {
        ShowHint("Advanced button, use it if you are expert");
    } else if (control == OkBtn) {
        // At most one of these three applies; in an unknown mode the hint stays unchanged.
        if (open) ShowHint("Click Ok to open the selected song");
        if (DialogMode == MODE_SAVE) ShowHint("Click Ok to save the song to the name entered");
        if (DialogMode == MODE_NEW) ShowHint("Click Ok to create a new song with the name entered");
    } else if (control == Ok2Btn) {
        ShowHint("Second ok button");
    } else if (control == Cancel2Btn) {
        ShowHint("Second cancel button");
    } else if (control == CopyBtn) {
        ShowHint("Copy button, select a song and use this button to copy it to make one more");
    } else if (control == RenameBtn) {
        ShowHint("Rename button, select a song and use this button to change it's name");
    } else if (control == DeleteBtn) {
        ShowHint("Delete button, select a song and use this button to delete it");
    } else if (control == HelpBtn) {
        ShowHint("Help button, click on it to see help");
    } else if (control == SngNmLst->viewport()) {
        if (open) ShowHint("Click on a song name to select");
        if (typed) ShowHint("List of available songs");
    } else if (control == SongNameTxt) {
        ShowHint("Type your song name here");
    } else {
        ShowHint("");
    }
}
