/*
 * Builds the help panel and answers the pointer as it moves over the window's controls. Two tables
 * drive it: one places the topic buttons and gives their help contexts, the other ties each
 * control to its hint and to what must disappear when the pointer reaches it. Clicks and timer
 * ticks arrive through the connections made with the panel, while pointer moves come through the
 * hover watcher and are looked up in the hint table. The panel's timer runs while the panel waits
 * to be closed, and each way of closing it stops the timer.
 */
#include <QSlider>
#include <vector>

#include "art/Artwork.h"
#include "core/Helpers.h"
#include "editor/AboutFrm.h"
#include "editor/MainFrm.h"
#include "kit/Accessible.h"
#include "kit/HelpContext.h"
#include "kit/HoverWatch.h"
#include "kit/UiUnits.h"

// The help panel with its topic buttons, the one-line hints of the window's controls and the About box.

namespace {

constexpr int MAIN_WINDOW_TOPIC = 200;
// Ten seconds.
constexpr int PANEL_CLOSE_MS = 10000;
constexpr int TOPIC_LEFT = 8;
constexpr int TOPIC_WIDTH = 225;
constexpr int TOPIC_HEIGHT = 25;
constexpr int CLOSE_IMAGE_SIZE = 16;

// One button of the panel. Its position in the table is also its index in HelpSubBtn, so the order
// ties caption, place and help context together. Tops step by 28 within a group, leaving 3 pixels
// between buttons 25 high, and by 36 from one group to the next.
struct HelpTopic {
    const char* Caption;
    int32_t ContextId;
    int Top;
};

// Gaps between the groups: opening songs, the windows of the libraries, the song commands, recording.
constexpr HelpTopic HELP_TOPICS[] = {
    {"How to open and test song?", 310, 24}, {"How to make my own music?", 320, 52},
    {"Help on Main Window", 200, 88},        {"Help on Beats Window", 410, 116},
    {"Help on Stars Window", 420, 144},      {"Help on Add/Edit Star", 430, 172},
    {"Help on New Window", 510, 208},        {"Help on Open Window", 520, 236},
    {"Help on Save Window", 530, 264},       {"Help on Changing Title", 610, 300},
    {"Help on Sing and Record", 620, 328},   {"Help on Edit Recorded", 630, 356},
};

// What else happens when the pointer reaches a control. The hover buttons of a track row, such as
// TrackDeleteBtn and PlayOneBtn, need Nothing: hiding them here would take them away from under
// the pointer before they could be clicked.
enum class HintAlso { Nothing, HideTrackButtons, HideTrackButtonsAndCursor };

// Control serves just as the key for the lookup and is not owned. Text points to a string literal,
// so copies of the entry stay valid.
struct ControlHint {
    QWidget* Control;
    const char* Text;
    HintAlso Also;
};

// Builds the table afresh from the window's current pointers at each call, so the controls must
// exist before the first one. An empty text is passed on like any other, so that the hint of the
// control just left does not linger.
std::vector<ControlHint> HintTable(MainFrm& w) {
    constexpr auto NOTHING = HintAlso::Nothing;
    constexpr auto BUTTONS = HintAlso::HideTrackButtons;
    const char* const moveHere = "Move the mouse over any button to read help clue here";
    std::vector<ControlHint> table = {
        {w.NewBtn, "New button, use it to start making your own new song", BUTTONS},
        {w.OpenBtn, "Open button, use it to open an existing song", BUTTONS},
        {w.SaveBtn, "Save button, use it to save the song you made", BUTTONS},
        {w.HelpBtn, "Help button, use it to see help", BUTTONS},
        {w.AboutBtn, "About button, use it to read about Quorvel", NOTHING},
        {w.PlayAllBtn, "Play all button, use it to play the full song (all tracks)", BUTTONS},
        {w.PlayStopBtn, "Stop play button, use it to stop any playing sound", BUTTONS},
        {w.BrushBtn, "Paint brush button, use this to choose paint brush for painting the tracks", BUTTONS},
        {w.EraserBtn, "Eraser button, use this to choose eraser for painting the tracks", BUTTONS},
        {w.TempoSlider, "Tempo slider, use it to change the speed of the song", NOTHING},
        {w.TempoLbl, "Tempo percentage, use the tempo slider to change", NOTHING},
        {w.SngDurLbl, "Song duration in seconds", NOTHING},
        {w.SngTitleLbl, "Song name, use the 'Chang button' to change it", NOTHING},
        {w.SngCreateLbl, "Song created by.., use the 'Change button' to enter your name there", NOTHING},
        {w.SngTitleChgBtn, "Change button, use it to change 'Song name' and 'Created by'", NOTHING},
        {w.TrackAddBtn, "Add new track button, Use it to add more music tracks", BUTTONS},
        {w.TrackAddRecBtn, "Sing and record button, Use it to record your sound and add a record track",
         BUTTONS},
        {w.TrackDeleteBtn, "Delete button, Click to delete this track", NOTHING},
        {w.PlayOneBtn, "Track play button, use it to test play this track", NOTHING},
        {w.StatusLbl, moveHere, BUTTONS},
        {w.StatusFramePic, moveHere, NOTHING},
        {w.ControlFramePic, "", HintAlso::HideTrackButtonsAndCursor},
        {&w, "", BUTTONS},
        {w.Corner2Pic, "", BUTTONS},
        {w.Corner3Pic, "", BUTTONS},
    };
    // Labels and corners that have nothing to say and leave the hover buttons alone. The element
    // type is spelled out because the pointers are of different classes, from which the list could
    // not deduce one.
    for (QWidget* quiet : std::initializer_list<QWidget*>{w.Corner1Pic, w.Corner4Pic, w.CornerPCImg,
                                                          w.BeatTitleLbl, w.StarTitleLbl, w.PlayTitleLbl,
                                                          w.SngTitle2Lbl, w.SngCreate2Lbl, w.SoundStatusLbl,
                                                          w.Label1, w.Label2, w.Label3, w.Label4, w.Label5}) {
        table.push_back({quiet, "", NOTHING});
    }
    for (QWidget* decoration : w.Image1) table.push_back({decoration, "", NOTHING});
    return table;
}

}  // namespace

// Needs HelpFramePic, HelpBtn and AboutBtn to exist already, and the panel to have its final
// width, since the close image is placed from it once.
void MainFrm::CreateHelpPanel() {
    // Runs over the button array, so HELP_TOPICS must hold at least as many entries.
    for (std::size_t i = 0; i < HelpSubBtn.size(); ++i) {
        HelpSubBtn[i] = new PictureButton(HELP_TOPICS[i].Caption, HelpFramePic);
        HelpSubBtn[i]->setFont(ui::KitFont(ui::COMIC_FAMILY, 12));
        HelpSubBtn[i]->setGeometry(TOPIC_LEFT, HELP_TOPICS[i].Top, TOPIC_WIDTH, TOPIC_HEIGHT);
        // The index is captured by value; the loop variable is gone by the time a button is
        // clicked.
        connect(HelpSubBtn[i], &PictureButton::clicked, this,
                [this, i] { HelpSubBtn_Click(static_cast<int>(i)); });
    }
    HelpFramClosImg = ui::Named(new ImageBox(HelpFramePic), "Close help topics");
    HelpFramClosImg->SetPicture(ArtImage("HelpFramClosImg"));
    HelpFramClosImg->move(HelpFramePic->ScaleWidth() - CLOSE_IMAGE_SIZE, 0);
    HelpFramClosImg->setCursor(Qt::PointingHandCursor);
    HelpFramClosTimer = new Timer(this);
    HelpFramClosTimer->SetInterval(PANEL_CLOSE_MS);
    // Counts from creation, so a panel visible at startup closes by itself. If it is hidden by
    // then, the tick merely hides it again and stops the timer.
    HelpFramClosTimer->SetEnabled(true);

    connect(HelpBtn, &PictureButton::clicked, this, &MainFrm::HelpBtn_Click);
    connect(HelpFramClosImg, &ImageBox::Click, this, &MainFrm::HelpFramClosImg_Click);
    connect(HelpFramClosTimer, &Timer::Tick, this, &MainFrm::HelpFramClosTimer_Timer);
    connect(AboutBtn, &PictureButton::clicked, this, &MainFrm::AboutBtn_Click);
    // The same context as the "Help on Main Window" topic, so the help key on the window and that
    // button lead to one page.
    ui::SetHelpContextID(this, MAIN_WINDOW_TOPIC);
    ui::BindHelpKey(this, ShowHelpTopic);
}

// Watches exactly the controls of the hint table, the same table Control_MouseMove searches, so a
// new control needs just one new entry there.
void MainFrm::WatchHints() {
    hints = new HoverWatch([this](QWidget* control) { Control_MouseMove(control); }, this);
    for (const ControlHint& hint : HintTable(*this)) hints->Watch(hint.Control);
}

void MainFrm::HelpBtn_Click() {
    HelpFramePic->show();
    // Brings the panel above sibling widgets that may have been raised since it was last shown.
    HelpFramePic->raise();
    // Closing the panel switched the timer off, so each opening has to switch it on again.
    HelpFramClosTimer->SetEnabled(true);
}

// Also the path of the timer's tick, which makes the timer fire once per opening instead of every
// ten seconds.
void MainFrm::HelpFramClosImg_Click() {
    HelpFramePic->hide();
    HelpFramClosTimer->SetEnabled(false);
}

// The panel closes a fixed time after it was opened, whatever the child does in it meanwhile.
void MainFrm::HelpFramClosTimer_Timer() { HelpFramClosImg_Click(); }

// The topic is shown as F1 on the focused topic button shows it; the panel stays open.
void MainFrm::HelpSubBtn_Click(int Index) {
    // The checked access comes first: a bad index, even a negative one, which turns into a huge
    // unsigned value, throws here before HELP_TOPICS is read with it.
    PictureButton* button = HelpSubBtn.at(static_cast<std::size_t>(Index));
    // Stored on the button before it is read back below, so the lookup finds this topic and not
    // the window's.
    ui::SetHelpContextID(button, HELP_TOPICS[Index].ContextId);
    button->setFocus();
    ShowHelpTopic(ui::HelpContextOf(button));
}

void MainFrm::AboutBtn_Click() {
    ShowHint("");
    // Created at the first use and kept, so later clicks show the same box again.
    if (aboutBox == nullptr) aboutBox = new AboutFrm(this);
    aboutBox->exec();
}

// Searches the table from the top and stops at the first entry for the control; a control without
// an entry changes nothing.
void MainFrm::Control_MouseMove(QWidget* control) {
    for (const ControlHint& hint : HintTable(*this)) {
        if (hint.Control != control) continue;
        ShowHint(hint.Text);
        // Covers both remaining choices; the cell cursor is then hidden as well for the stronger
        // one.
        if (hint.Also != HintAlso::Nothing) HideTrackButtons();
        if (hint.Also == HintAlso::HideTrackButtonsAndCursor) TrackLocatShp->hide();
        return;
    }
}
