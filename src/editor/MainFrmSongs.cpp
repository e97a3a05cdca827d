#include <QLineEdit>
#include <optional>

#include "core/Helpers.h"
#include "core/SongModel.h"
#include "editor/MainFrm.h"
#include "platform/RunTimeError.h"
#include "playback/PlayMod.h"
#include "services/Dialogs.h"
#include "songfile/OpenSaveClass.h"
#include "songfile/SongLibrary.h"
#include "songs/EnterTitleFrm.h"
#include "songs/SongSelFrm.h"

// New, Open and Save through the song library window, and the title and author dialog.

namespace {

void ShowFailure(const std::string& operation, const std::exception& error, const std::string& more = "") {
    services::MsgBox(operation + "\r\n" + DescribeError(error) + more);
}

// The song library in that mode, its name box preset when one is given; the song it accepted (in the
// open mode with the listed file), or nothing when it was cancelled.
std::optional<ListedSong> AskSongLibrary(QWidget* owner, int32_t mode, const std::string& preset = "") {
    SongSelFrm dialog(owner);
    dialog.InitilizeThisWindow(mode);
    if (mode != SongSelFrm::MODE_OPEN) dialog.SongNameTxt->setText(QString::fromStdString(preset));
    dialog.OKClicked = false;
    dialog.exec();
    if (!dialog.OKClicked) return std::nullopt;
    return ListedSong{dialog.NameSelected, dialog.FileSelected};
}

}  // namespace

void MainFrm::ConnectSongHandlers() {
    connect(NewBtn, &PictureButton::clicked, this, &MainFrm::NewBtn_Click);
    connect(OpenBtn, &PictureButton::clicked, this, &MainFrm::OpenBtn_Click);
    connect(SaveBtn, &PictureButton::clicked, this, &MainFrm::SaveBtn_Click);
    connect(SngTitleChgBtn, &PictureButton::clicked, this, &MainFrm::SngTitleChgBtn_Click);
    for (SkinLabel* label : {SngTitleLbl, SngCreateLbl, SngTitle2Lbl, SngCreate2Lbl})
        connect(label, &SkinLabel::Click, this, &MainFrm::SngTitleChgBtn_Click);
}

void MainFrm::ShowReplacedSong() {
    BuildGridBackground();
    DrawTracksAll();
    UpdateTempoSliderValue();
    UpdateSongTitle();
}

// A changed song is asked about before the library window, so that No shows nothing more and a
// cancelled library window loses nothing either.
void MainFrm::NewBtn_Click() {
    try {
        if (!MayDropChangedSong("Start a new song with out saving?")) return;
        ShowHint("");
        PlayDllCls->StopPlay();
        const std::optional<ListedSong> chosen =
            AskSongLibrary(this, SongSelFrm::MODE_NEW, ProposeNewSongName());
        if (!chosen) return;
        NewSong();
        CurrentSong.Title = chosen->Name;
        SongFileName = chosen->Name;
        CurrentSong.CreatedBy = "Your name here";
        ShowReplacedSong();
        SongModified = false;
    } catch (const std::exception& error) {
        ShowFailure("Error making new file", error);
    }
}

void MainFrm::OpenBtn_Click() {
    try {
        if (!MayDropChangedSong("Open another song with out saving?")) return;
        ShowHint("");
        PlayDllCls->StopPlay();
        const std::optional<ListedSong> chosen = AskSongLibrary(this, SongSelFrm::MODE_OPEN);
        if (!chosen || !FileExists(chosen->File)) return;
        const bool loaded = OpenSaveClass().Load_Song(chosen->File);
        CurrentSong.Title = chosen->Name;
        // A song that failed to open is not that file's song: saving it there again takes the child's
        // own choice of the name, and the question that comes with it.
        SongFileName = loaded ? chosen->Name : "";
        ShowReplacedSong();
        SongModified = false;
    } catch (const std::exception& error) {
        ShowFailure("Error Opening file", error);
    }
}

void MainFrm::SaveBtn_Click() {
    try {
        ShowHint("");
        const std::optional<ListedSong> chosen =
            AskSongLibrary(this, SongSelFrm::MODE_SAVE, CurrentSong.Title);
        if (!chosen) return;
        CurrentSong.Title = chosen->Name;
        OpenSaveClass().Save_Song(SongFileFor(CurrentSong.Title));
        SongFileName = CurrentSong.Title;
        SongModified = false;
        UpdateSongTitle();
        services::MsgBox("Good!\r\nYour song \"" + CurrentSong.Title + "\" is saved");
    } catch (const std::exception& error) {
        ShowFailure("Error Saving file", error, "\r\nYour song is not saved");
    }
}

void MainFrm::SngTitleChgBtn_Click() {
    ShowHint("");
    EnterTitleFrm dialog(this);
    dialog.NameTxt->setText(QString::fromStdString(CurrentSong.Title));
    dialog.CreatedTxt->setText(QString::fromStdString(CurrentSong.CreatedBy));
    dialog.OKClicked = false;
    dialog.exec();
    if (!dialog.OKClicked) return;
    bool changed = false;
    const std::string title = dialog.NameTxt->text().toStdString();
    // The song's file keeps its name until the song is saved: another composer may save a song of the
    // new name meanwhile, and only the save may decide to replace it.
    if (title != CurrentSong.Title) {
        CurrentSong.Title = title;
        changed = true;
    }
    const std::string author = dialog.CreatedTxt->text().toStdString();
    if (author != CurrentSong.CreatedBy) {
        CurrentSong.CreatedBy = author;
        changed = true;
    }
    if (!changed) return;
    UpdateSongTitle();
    SongModified = true;
}
