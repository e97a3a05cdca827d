/*
 * Runs the dialog that chooses a beat for one song track and lets the user play, add, rename and
 * delete beats. The form works on the shared list Beats, whose SelIndex marks the selection, and
 * Grid shows that list. Adding, renaming and deleting run inside Guarded; once files have been
 * changed they save the sort order and reload through LoadBeatFiles, which also refreshes the
 * grid. Ok copies the selected beat into the track and marks the sounds made from the old one as
 * stale. CurTrackNo must be set before the list is loaded, because loading takes the name of the
 * track's present beat.
 */
#include "library/BeatSelFrm.h"

#include <QApplication>
#include <cstdio>

#include "core/Helpers.h"
#include "core/LibraryPath.h"
#include "core/Settings.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "kit/Accessible.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"
#include "kit/UiUnits.h"
#include "library/GridKinds.h"
#include "library/PictureGrid.h"
#include "librarymodel/LibraryFiles.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "playback/PlayMod.h"
#include "services/Dialogs.h"
#include "sound/StarFile.h"
#include "sound/WaveFile.h"

// Shared by all windows of this class: once a beat has been added, AddBeat leaves out its two
// introductory messages until the program ends.
bool BeatSelFrm::TipsShown = false;

namespace {
constexpr int32_t BEAT_WINDOW_TOPIC = 410;
const char* const SELECT_HINT = "Click on a picture to select a beat";
const char* const WAVE_FOLDER_KEY = "WavFileSelPath";
const char* const PICTURE_FOLDER_KEY = "PictureSelectPath";

// The measures are in twips, 15 to the pixel: a label width of 1575 is 105 pixels, and an Ok
// button top of 4920 is 328.
LibraryFrm::Design BeatDesign() {
    return {
        .Caption = "Beat Window",
        .HelpTopic = BEAT_WINDOW_TOPIC,
        .Section = "BeatWindow",
        .ChosenCaption = "Beat Choosen: ",
        .NoteCaption = "Click on a picture below to choose a beat.",
        .LabelWidthTwips = 1575,
        .NoteWidthTwips = 4545,
        .OkTopTwips = 4920,
        .OkHeightTwips = 615,
        .Decorations = 7,
    };
}

services::FileDialogResult AskFile(const char* title, const char* folderKey, const char* extension,
                                   const char* filter) {
    services::FileDialogRequest request;
    request.Title = title;
    // This is the key RememberFolder writes, so sounds and pictures each keep their own starting
    // folder.
    request.InitDir = ReadSetting("", folderKey, "");
    request.DefaultExt = extension;
    request.Filter = filter;
    request.Flags =
        services::FLAG_FILE_MUST_EXIST | services::FLAG_PATH_MUST_EXIST | services::FLAG_HIDE_READ_ONLY;
    return services::Dialogs().FileDialog(request);
}

// Remembers the folder of a chosen file for the next dialog of its kind.
void RememberFolder(const std::string& path, const char* key) {
    // The slash is kept: "/music/kick.wav" stores "/music/". A path with no slash, or with its
    // last one at the very start, leaves the setting as it was.
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash >= 1) WriteSetting("", key, path.substr(0, slash + 1));
}

// Seconds as the duration message writes them: up to 7 significant digits, no trailing zeros.
std::string SecondsText(float seconds) {
    // A float written this way takes at most 13 characters, so the text is not cut; 3.250000 comes
    // out as 3.25.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(seconds));
    return text;
}

// Runs a command whose failures end it with its own message.
template <typename Command>
void Guarded(const char* operation, Command command) {
    // The commands run from Qt slots, and an exception must not escape into Qt's event handling. A
    // command stops where it threw, and the steps it had finished are not undone. Exceptions not
    // derived from std::exception still pass through.
    try {
        command();
    } catch (const std::exception& error) {
        ShowHint("");
        services::MsgBox(std::string(operation) + "\r\n" + DescribeError(error));
    }
}
}  // namespace

BeatSelFrm::BeatSelFrm(QWidget* parent) : LibraryFrm(BeatDesign(), Beats, BeatGridKind(Beats), parent) {
    // The duration is shown in the grid's own detail label, so this pointer is a second name for
    // it and not a new control.
    DurLbl = ui::Named(Grid->DetailLbl, "Duration");
    AddBtn = SideButton("Add Beat", "Add beat with wav file", 1680);
    RenameBtn = SideButton("Rename", "Rename selected beat", 2280);
    DeleteBtn = SideButton("Delete Beat", "Delete selected beat", 2880);
    ProcessPic = ui::Named(new PictureBox(this), "Picture of the new beat");
    // The position comes to 272, 12 in pixels. The box is hidden and serves AddBeat as a drawing
    // surface for the new picture.
    ProcessPic->setGeometry(4080 / ui::TWIPS_PER_PIXEL, 180 / ui::TWIPS_PER_PIXEL, 32, 32);
    ProcessPic->SetBackColor(0xC0C0C0);
    ProcessPic->hide();
    connect(AddBtn, &QPushButton::clicked, this, &BeatSelFrm::AddBtn_Click);
    connect(RenameBtn, &QPushButton::clicked, this, &BeatSelFrm::RenameBtn_Click);
    connect(DeleteBtn, &QPushButton::clicked, this, &BeatSelFrm::DeleteBtn_Click);
    connect(TestPlayBtn, &PictureButton::clicked, this, &BeatSelFrm::TestPlayBtn_Click);
    // The chosen picture answers to the press itself, while the play button waits for a full
    // click.
    connect(Grid->ChoosenPic, &PictureBox::MouseDown, this, &BeatSelFrm::ChoosenPic_Click);
    connect(Grid, &PictureGrid::PlaySelected, this, &BeatSelFrm::PlaySelectedBeat);
    AddHint(AddBtn, "Adds more beats with your wav file");
    AddHint(Grid->ChoosenPic, "That shows the selected beat, click on it to play this beat");
    AddHint(DeleteBtn, "This button will deletes the selected beat");
    AddHint(DurLbl, "That shows the duration of the selected beat");
    AddHint(Grid->NmLbl, "That shows the name of the selected beat");
    AddHint(OkBtn, "Click Ok after choosing a beat");
    AddHint(RenameBtn, "Renames the beat");
    AddHint(Grid->ShowAllPic, "Click on a picture to choose a beat");
    AddHint(TestPlayBtn, "Play button, click on it to play selected beat");
    Form_Load();
}

std::string BeatSelFrm::TrackBeatName() const {
    // The check comes before the indexing, so a number that is no song track gives an empty name.
    return IsSongTrack(CurTrackNo) ? CurrentSong.Tracks[CurTrackNo].Beat.Name : std::string();
}

void BeatSelFrm::LoadBeatFiles() {
    Beats.LoadBeatFiles(TrackBeatName());
    Grid->ShowNewList();
}

void BeatSelFrm::RefreshShowAllPic() { Grid->RefreshShowAllPic(); }

// Every use of SelIndex as an index into the list in this form comes after this check.
bool BeatSelFrm::HasSelection() const { return Beats.IsValidIndex(Beats.SelIndex); }

void BeatSelFrm::PlaySelectedBeat() {
    if (!HasSelection()) return;
    // A reference, so that a wave loaded into the list entry by the next line is the one played.
    BeatInfo& beat = Beats.BeatItems[Beats.SelIndex];
    if (!beat.Loaded) Beats.LoadBeatWave(Beats.SelIndex);
    PlayWave(beat.Wave, "Playing Beat", false);
}

void BeatSelFrm::TestPlayBtn_Click() {
    if (HasSelection()) {
        PlaySelectedBeat();
        return;
    }
    Explain(SELECT_HINT, "Select a Beat first");
}

void BeatSelFrm::ChoosenPic_Click() { TestPlayBtn_Click(); }

// Explains the missing selection itself, so a caller only has to return when this gives false.
bool BeatSelFrm::RequireSelection(const char* message) {
    if (HasSelection()) return true;
    Explain(SELECT_HINT, message);
    return false;
}

void BeatSelFrm::AddBtn_Click() {
    Guarded("Error adding beat", [this] { AddBeat(); });
}

// Both files are chosen before anything is imported, so cancelling either dialog adds no beat.
void BeatSelFrm::AddBeat() {
    ShowHint("Choose a wav file and small (32x32) bmp picture file");
    if (!TipsShown) services::MsgBox("Select a .wav file to add as a new beat");
    const services::FileDialogResult wave = AskFile("Please select a .wav file to use", WAVE_FOLDER_KEY,
                                                    "wav", "Wave files(*.wav)|*.wav|All files|*.*");
    if (wave.Cancelled) return;
    // The header is enough to refuse an empty sound and work out the duration before a picture is
    // asked for.
    const std::optional<WaveBuffer> header = LoadWaveHeader(wave.FileName);
    if (!header || header->Length == 0) {
        ShowHint("");
        // A file the reader refused has had its message: one is enough.
        if (header) services::MsgBox("Failed to load wav file");
        return;
    }
    // Stored at once, so the folder is remembered even if the picture dialog is then cancelled.
    RememberFolder(wave.FileName, WAVE_FOLDER_KEY);
    // The casts keep the fraction: a length of 55125 at a rate of 44100 is 1.25 seconds, where
    // whole numbers would give 1.
    const float seconds = static_cast<float>(header->Length) / static_cast<float>(header->SampleRate);
    if (seconds > MAX_BEAT_SECONDS) {
        // A long sound is announced but not refused; the import goes on after the message.
        services::MsgBox("The duration of the beat should be less then 3 seoncds\r\nThis file is " +
                         SecondsText(seconds) + " seconds\r\nThis will be trimmed to 3 seconds");
    }
    if (!TipsShown) services::MsgBox("Now select a picture (32x32) file to use for this new beat");
    const services::FileDialogResult picture =
        AskFile("Please select a picture file (32x32) to use", PICTURE_FOLDER_KEY, "bmp",
                "Picture files(*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|All files|*.*");
    if (picture.Cancelled) return;
    const Picture chosen = LoadItemPicture(picture.FileName);
    // The picture passes through the box, and the import receives what Image() gives back rather
    // than the file's own pixels.
    ProcessPic->SetPicture(ui::ImageOf(chosen));
    ProcessPic->Cls();
    RememberFolder(picture.FileName, PICTURE_FOLDER_KEY);
    const ImportedBeat added =
        ImportBeatFiles(wave.FileName, wave.FileTitle, ui::PictureOfImage(ProcessPic->Image()));
    TipsShown = true;
    // The new beat's place in the list is not known yet, so the index is cleared and the beat is
    // handed to the reload by name.
    Beats.SelIndex = -1;
    Beats.SelectName = LCase(added.Name);
    // The comparison ignores case, so the message appears when the import had to pick another name
    // and not for a mere change of capitals.
    if (LCase(added.Name) != LCase(added.WantedName)) {
        ShowHint("");
        services::MsgBox("A beat with this name already exists\r\n" + LCase(added.WantedName) +
                         "\r\nThis new beat is added with a new name\r\n" + LCase(added.Name));
    }
    Beats.SaveSortOrder();
    LoadBeatFiles();
}

void BeatSelFrm::DeleteBtn_Click() {
    Guarded("Error deleteing beat", [this] { DeleteBeat(); });
}

void BeatSelFrm::DeleteBeat() {
    if (!RequireSelection("Select a beat to delete")) return;
    ShowHint("This will delete the selected beat");
    const std::string name = Beats.BeatItems[Beats.SelIndex].Name;
    // Protected beats are turned away before the question, so the user is not asked to confirm
    // something that will not happen.
    if (Beats.IsProtected[Beats.SelIndex]) {
        Explain("Blue bordered are originals, red bordered are your new beats",
                "This file is original from Quorvel\r\nCan not delete it");
        return;
    }
    ShowHint("Click Yes to delete, No to keep");
    // No is the default button, and any answer other than Yes keeps the beat.
    if (services::MsgBox("Are you sure to delete this beat\r\n" + name, services::MsgButtons::YesNo,
                         services::MsgDefault::Button2) != services::ANSWER_YES) {
        return;
    }
    ShowHint("");
    // Items are numbered up to ItemCount: with 12 beats, deleting the twelfth moves the selection
    // to 11, while deleting the fifth leaves the number at 5.
    if (Beats.SelIndex == Beats.ItemCount) --Beats.SelIndex;
    // The picture goes only with its sound, so a failed delete leaves the pair whole.
    if (DeleteFileIfPresent(ResolveLibraryPath(BeatFolder, name, BEAT_SOUND))) {
        DeleteFileIfPresent(ResolveLibraryPath(BeatFolder, name, ITEM_PICTURE));
    }
    Beats.SaveSortOrder();
    LoadBeatFiles();
}

void BeatSelFrm::RenameBtn_Click() {
    Guarded("Error renaming beat", [this] { RenameBeat(); });
}

void BeatSelFrm::RenameBeat() {
    if (!RequireSelection("Select a beat to rename")) return;
    BeatInfo& beat = Beats.BeatItems[Beats.SelIndex];
    if (Beats.IsProtected[Beats.SelIndex]) {
        Explain("Can not rename",
                "This file is original from Quorvel\r\n" + beat.Name + "\r\nRenaming not allowed");
        return;
    }
    ShowHint("Enter a new name for this beat");
    std::string newName = Trim(services::Dialogs().InputBox("Enter the new name", "", beat.Name));
    if (newName.empty()) return;
    // This changes the name in place, so the comparison must come after it: an answer that turns
    // into the present name renames nothing. The comparison respects case, so going from "kick" to
    // "Kick" does count as a rename.
    MakeValidFileName(newName);
    if (newName == beat.Name) return;
    // The files come first: if this throws, the list entry still has its old name.
    RenameBeatFiles(beat.Name, newName);
    // beat refers to the list entry itself, which must carry the new name before the sort order is
    // saved from the list.
    beat.Name = newName;
    Beats.SaveSortOrder();
    Beats.SelIndex = -1;
    Beats.SelectName = newName;
    LoadBeatFiles();
}

void BeatSelFrm::OkBtn_Click() {
    // With no beat selected or no song track, Ok just closes the window and leaves the song alone.
    if (HasSelection() && IsSongTrack(CurTrackNo)) {
        TrackInfo& track = CurrentSong.Tracks[CurTrackNo];
        // The track gets its own copy, so the load on the next line fills the track's beat and not
        // the entry in the list.
        track.Beat = Beats.BeatItems[Beats.SelIndex];
        if (!track.Beat.Loaded) LoadBeat(track.Beat);
        // A beat chosen again may have been replaced on disk meanwhile: every sound made from it goes.
        for (size_t s = 1; s < track.Star.Steps.size(); ++s) track.Star.Steps[s].WaveReady = false;
        // The song, the preview and the rendered track can all contain the old beat, so each is
        // marked to be made anew.
        CurrentSong.SongWaveValid = false;
        SongModified = true;
        track.Star.PreviewValid = false;
        track.RenderedValid = false;
    }
    CloseLibrary(true);
}

void OpenBeatSelector(int32_t track) {
    // Tracks count from 1 to NumTracks; any other number opens no window.
    if (track < 1 || track > CurrentSong.NumTracks) return;
    BeatSelFrm window(QApplication::activeWindow());
    // Must precede LoadBeatFiles, which looks up the track's beat through CurTrackNo.
    window.CurTrackNo = track;
    window.LoadBeatFiles();
    // This returns when the dialog is closed; Form_Unload then runs while the window object still
    // exists.
    window.exec();
    window.Form_Unload();
}
