/*
 * Lets the user pick the star of one song track and, on the way, copy, edit or delete stars.
 * OpenStarSelector sets CurTrackNo before anything else, because the names of the track's star and
 * beat are looked up through it, then loads the list and runs the window modally. Stars.SelIndex
 * is the shared choice: the grid sets it, playing and the buttons read it. After adding, editing
 * or a confirmed delete the order is saved and the list loaded again. The chosen star reaches
 * CurrentSong only in OkBtn_Click.
 */
#include "library/StarSelFrm.h"

#include <QApplication>

#include "art/Artwork.h"
#include "core/Helpers.h"
#include "core/LibraryPath.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "kit/Accessible.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/Pointers.h"
#include "kit/SkinLabel.h"
#include "kit/UiUnits.h"
#include "library/EditStarFrm.h"
#include "library/GridKinds.h"
#include "library/PictureGrid.h"
#include "librarymodel/LibraryFiles.h"
#include "platform/TextRuntime.h"
#include "playback/PlayMod.h"
#include "services/Dialogs.h"
#include "sound/StepSounds.h"
#include "sound/TrackWalk.h"

namespace {
constexpr int32_t STAR_WINDOW_TOPIC = 420;
constexpr float PREVIEW_DELAY = 0.75F;
const char* const SELECT_HINT = "Click on a picture to select a star";
const char* const FACTORY_HINT = "Blue bordered are originals, red bordered are your new stars";

LibraryFrm::Design StarDesign() {
    return {
        .Caption = "Star Window",
        .HelpTopic = STAR_WINDOW_TOPIC,
        .Section = "StarWindow",
        .ChosenCaption = " Star Choosen: ",
        .NoteCaption = " Click on a picture below to choose a Star.",
        .LabelWidthTwips = 1665,
        .NoteWidthTwips = 4635,
        .OkTopTwips = 4980,
        .OkHeightTwips = 555,
        .Decorations = 8,
    };
}

// The star name without leading "new" words and digits, so copies of copies do not grow.
// "new3newdrum" gives "drum": the words and numbers are peeled off in turn for as long as any is left.
std::string CopyBase(std::string base) {
    for (bool peeled = true; peeled;) {
        peeled = false;
        // The length tests leave at least one character: "new" stays as it is, and "New12" loses
        // "New", then "1", and ends as "2".
        while (base.size() >= 4 && LCase(base.substr(0, 3)) == "new") {
            base.erase(0, 3);
            peeled = true;
        }
        while (base.size() >= 2 && base[0] >= '0' && base[0] <= '9') {
            base.erase(0, 1);
            peeled = true;
        }
    }
    return base;
}

}  // namespace

// Stars is a member and is constructed after the base class, so while the base constructor runs it
// can be kept as a reference but must not be read.
StarSelFrm::StarSelFrm(QWidget* parent) : LibraryFrm(StarDesign(), Stars, StarGridKind(Stars), parent) {
    CreatedLbl = Grid->DetailLbl;
    ui::Named(CreatedLbl, "Created by");
    AddBtn = SideButton("Add Star", "Copy this star and edit", 1680);
    EditBtn = SideButton("Edit Star", "Edit current star", 2340);
    DeleteBtn = SideButton("Delete Star", "Delete current star", 2940);
    connect(AddBtn, &QPushButton::clicked, this, &StarSelFrm::AddBtn_Click);
    connect(EditBtn, &QPushButton::clicked, this, &StarSelFrm::EditBtn_Click);
    connect(DeleteBtn, &QPushButton::clicked, this, &StarSelFrm::DeleteBtn_Click);
    connect(TestPlayBtn, &PictureButton::clicked, this, &StarSelFrm::TestPlayBtn_Click);
    connect(Grid->ChoosenPic, &PictureBox::MouseDown, this, &StarSelFrm::ChoosenPic_Click);
    connect(Grid, &PictureGrid::PlaySelected, this, &StarSelFrm::PlaySelectedStar);
    AddHint(AddBtn, "Adds a star copying the selected star that you can edit");
    AddHint(Grid->ChoosenPic, "That shows the selected star");
    AddHint(CreatedLbl, "That shows who created the selected star");
    AddHint(DeleteBtn, "This button will delete the selected star");
    AddHint(EditBtn, "Edit (modify) the selected star");
    AddHint(Grid->NmLbl, "That shows the name of the selected star");
    AddHint(OkBtn, "Click Ok after choosing a star");
    AddHint(Grid->ShowAllPic, "Click on a picture to choose a star");
    AddHint(TestPlayBtn, "Play button, click on it to play selected star");
    Form_Load();
}

std::string StarSelFrm::TrackStarName() const {
    return IsSongTrack(CurTrackNo) ? CurrentSong.Tracks[CurTrackNo].Star.Name : std::string();
}

std::string StarSelFrm::TrackBeatName() const {
    return IsSongTrack(CurTrackNo) ? CurrentSong.Tracks[CurTrackNo].Beat.Name : std::string();
}

void StarSelFrm::StarFileChangeNoteOrg() { Stars.StarFileChangeNoteOrg(TrackStarName()); }

void StarSelFrm::LoadStarFiles() {
    // Lives to the end of the method, so the wait pointer also covers rendering a preview in
    // PlaySelectedStar.
    ui::HourglassScope wait;
    Stars.LoadStarFiles(TrackStarName());
    Grid->ShowNewList();
    PlaySelectedStar();
}

void StarSelFrm::RefreshShowAllPic() { Grid->RefreshShowAllPic(); }

bool StarSelFrm::HasSelection() const { return Stars.IsValidIndex(Stars.SelIndex); }

void StarSelFrm::PlaySelectedStar() {
    if (!HasSelection()) return;
    // A reference, not a copy, so a rendered preview stays with the list item and the next play
    // can use it again.
    StarInfo& star = Stars.StarItems[Stars.SelIndex];
    if (!star.PreviewValid) {
        const std::string beat = TrackBeatName();
        RenderStarPreview(star, beat.empty() ? std::string() : BeatWavePath(beat));
    }
    if (star.PreviewValid) PlayWaveDelayed(star.PreviewWave, PREVIEW_DELAY, "Playing Star", false);
}

void StarSelFrm::TestPlayBtn_Click() {
    // PlaySelectedStar returns silently when nothing is selected, so the button tests first in
    // order to give a reason.
    if (HasSelection()) {
        PlaySelectedStar();
        return;
    }
    Explain(SELECT_HINT, "Select a Star first");
}

void StarSelFrm::ChoosenPic_Click() { TestPlayBtn_Click(); }

bool StarSelFrm::RequireSelection() {
    if (HasSelection()) return true;
    Explain(SELECT_HINT, "Select a star and try this.");
    return false;
}

void StarSelFrm::AddBtn_Click() {
    if (!RequireSelection()) return;
    StarInfo copy = Stars.StarItems[Stars.SelIndex];
    const std::string base = CopyBase(copy.Name);
    std::string candidate;
    // Tries New1, New2 and so on until no star file has the name; the empty candidate forces the
    // first pass. Copying "New1drum" gives the base "drum", finds New1drum taken and ends at
    // "New2drum" if that is free.
    for (int n = 1; candidate.empty() || StarFileExists(candidate); ++n)
        candidate = "New" + std::to_string(n) + base;
    copy.Name = candidate;
    // A copied factory star gets a new author and the blank picture; a copy of any other star
    // keeps both.
    if (IsFactoryStar(copy)) {
        copy.CreatedBy = "AddedByMe";
        copy.Picture = ui::PictureOfImage(ArtImage("BlankNewPic"));
    }
    std::string name = candidate;
    bool saved = true;
    EditStar(copy, name, TrackBeatName(), saved);
    if (saved) {
        // The reload rebuilds the list, so the old index is dropped and the star is identified by
        // name instead. Both have to be set before LoadStarFiles.
        Stars.SelIndex = -1;
        Stars.SelectName = name;
    }
    Stars.SaveSortOrder();
    LoadStarFiles();
}

void StarSelFrm::EditBtn_Click() {
    if (!RequireSelection()) return;
    // Refers into the list that LoadStarFiles rebuilds, so it must not be used after that call.
    const StarInfo& star = Stars.StarItems[Stars.SelIndex];
    if (IsFactoryStar(star)) {
        Explain(
            FACTORY_HINT,
            "This is an original from Quorvel.\r\nThis star can not be edited\r\nTry 'Add star' or choose "
            "another "
            "star");
        return;
    }
    std::string name = star.Name;
    bool saved = false;
    EditStar(star, name, TrackBeatName(), saved);
    Stars.SaveSortOrder();
    if (saved) {
        Stars.SelIndex = -1;
        Stars.SelectName = name;
    }
    LoadStarFiles();
}

void StarSelFrm::DeleteBtn_Click() {
    if (!RequireSelection()) return;
    const StarInfo& star = Stars.StarItems[Stars.SelIndex];
    if (IsFactoryStar(star)) {
        Explain(FACTORY_HINT, "This is a original from Quorvel.\r\nThis star can not be deleted");
        return;
    }
    const std::string name = star.Name;
    ShowHint("Click Yes to delete, No to keep");
    // The default, Button2, is No, so confirming without choosing keeps the star.
    const int answer =
        services::Dialogs().MsgBox("Are you sure to delete this Star\r\n" + name, services::MsgButtons::YesNo,
                                   services::MsgIcon::Exclamation, {}, services::MsgDefault::Button2);
    if (answer == services::ANSWER_YES) {
        // The picture goes only with its star file, so a failed delete leaves the pair whole.
        if (DeleteFileIfPresent(ResolveLibraryPath(StarFolder, name, STAR_FILE))) {
            DeleteFileIfPresent(ResolveLibraryPath(StarFolder, name, ITEM_PICTURE));
        }
        // Runs after Yes even when the delete failed, so the list is read afresh in either case.
        Stars.SaveSortOrder();
        LoadStarFiles();
    }
    ShowHint("");
}

void StarSelFrm::OkBtn_Click() {
    if (HasSelection() && IsSongTrack(CurTrackNo)) {
        TrackInfo& track = CurrentSong.Tracks[CurTrackNo];
        // Copied before the assignment below overwrites it, because the comparison needs the old
        // name.
        const std::string previous = track.Star.Name;
        track.Star = Stars.StarItems[Stars.SelIndex];
        // A different star, or the same one with a changed file, makes the rendered sound of the
        // song, the track and the steps stale. Choosing the same unchanged star again keeps the
        // renders and does not mark the song as modified; names that differ only in case count as
        // the same.
        if (!EqualsNoCase(track.Star.Name, previous) || Stars.IsStarFileChanged(track.Star.Name)) {
            CurrentSong.SongWaveValid = false;
            SongModified = true;
            track.RenderedValid = false;
            for (size_t s = 1; s < track.Star.Steps.size(); ++s) track.Star.Steps[s].WaveReady = false;
        }
    }
    // Reached without a selection too: OK then closes the window and leaves the track as it was.
    CloseLibrary(true);
}

// A number outside 1 to NumTracks opens nothing. exec returns when the window has closed, and only
// then does Form_Unload keep the layout.
void OpenStarSelector(int32_t track) {
    if (track < 1 || track > CurrentSong.NumTracks) return;
    StarSelFrm window(QApplication::activeWindow());
    window.CurTrackNo = track;
    window.StarFileChangeNoteOrg();
    window.LoadStarFiles();
    window.exec();
    window.Form_Unload();
}
