/*
 * Checks the main window's hint line, its help panel and the help and About commands. Pointer
 * moves over controls change the text of StatusLbl and may hide the per-track buttons; clicks and
 * F1 send topic numbers to a recording help object, whose list the tests compare. Two tests read
 * the real help pages from disk and hold them against the topic table and the window's button
 * names. The song model and HelpFile are globals, so init sets them before the window is built and
 * cleanup resets them after it is gone.
 */
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <functional>
#include <memory>

#include "DialogFixture.h"
#include "ModalAnswer.h"
#include "PointerMoves.h"
#include "RecordingHelp.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "editor/AboutFrm.h"
#include "editor/MainFrm.h"

namespace {

constexpr const char* HELP_FOLDER = "/opt/zubi/QuorvelZubiComposer.help/";
constexpr const char* MOVE_HERE = "Move the mouse over any button to read help clue here";

// One row of the hover test. Control is a function because every test builds a new window, so the
// widget can be looked up only when the row is used. An empty Hint means that the line is cleared.
struct HintCase {
    const char* Name;
    std::function<QWidget*(MainFrm&)> Control;
    const char* Hint;
    bool HidesTrackButtons;
};

// Supplies the first two fields of a HintCase from one member, so the name in a failure message
// cannot drift from the control tested. CONTROL(NewBtn) gives "NewBtn" and a function returning
// w.NewBtn; an indexed member such as Image1[4] works too.
#define CONTROL(member) #member, [](MainFrm & w) -> QWidget* { return w.member; }

const HintCase HINTS[] = {
    {CONTROL(NewBtn), "New button, use it to start making your own new song", true},
    {CONTROL(OpenBtn), "Open button, use it to open an existing song", true},
    {CONTROL(SaveBtn), "Save button, use it to save the song you made", true},
    {CONTROL(HelpBtn), "Help button, use it to see help", true},
    {CONTROL(AboutBtn), "About button, use it to read about Quorvel", false},
    {CONTROL(PlayAllBtn), "Play all button, use it to play the full song (all tracks)", true},
    {CONTROL(PlayStopBtn), "Stop play button, use it to stop any playing sound", true},
    {CONTROL(BrushBtn), "Paint brush button, use this to choose paint brush for painting the tracks", true},
    {CONTROL(EraserBtn), "Eraser button, use this to choose eraser for painting the tracks", true},
    {CONTROL(TempoSlider), "Tempo slider, use it to change the speed of the song", false},
    {CONTROL(TempoLbl), "Tempo percentage, use the tempo slider to change", false},
    {CONTROL(SngDurLbl), "Song duration in seconds", false},
    {CONTROL(SngTitleLbl), "Song name, use the 'Chang button' to change it", false},
    {CONTROL(SngCreateLbl), "Song created by.., use the 'Change button' to enter your name there", false},
    {CONTROL(SngTitleChgBtn), "Change button, use it to change 'Song name' and 'Created by'", false},
    {CONTROL(TrackAddBtn), "Add new track button, Use it to add more music tracks", true},
    {CONTROL(TrackAddRecBtn), "Sing and record button, Use it to record your sound and add a record track",
     true},
    {CONTROL(TrackDeleteBtn), "Delete button, Click to delete this track", false},
    {CONTROL(PlayOneBtn), "Track play button, use it to test play this track", false},
    {CONTROL(StatusLbl), MOVE_HERE, true},
    {CONTROL(StatusFramePic), MOVE_HERE, false},
    {CONTROL(ControlFramePic), "", true},
    {"window", [](MainFrm& w) -> QWidget* { return &w; }, "", true},
    {CONTROL(Corner2Pic), "", true},
    {CONTROL(Corner3Pic), "", true},
    {CONTROL(Corner1Pic), "", false},
    {CONTROL(Corner4Pic), "", false},
    {CONTROL(CornerPCImg), "", false},
    {CONTROL(BeatTitleLbl), "", false},
    {CONTROL(StarTitleLbl), "", false},
    {CONTROL(PlayTitleLbl), "", false},
    {CONTROL(SngTitle2Lbl), "", false},
    {CONTROL(SngCreate2Lbl), "", false},
    {CONTROL(SoundStatusLbl), "", false},
    {CONTROL(Image1[4]), "", false},
    {CONTROL(Label1), "", false},
    {CONTROL(Label2), "", false},
    {CONTROL(Label3), "", false},
    {CONTROL(Label4), "", false},
    {CONTROL(Label5), "", false},
};

#undef CONTROL

// One button of the help panel: its caption, the topic it asks for and its top edge within the
// panel.
struct TopicCase {
    const char* Caption;
    int32_t Topic;
    int Top;
};

// The order matters, as row i is compared with HelpSubBtn[i]. Tops rise by 28 within a group and
// by 36 between groups: 24 and 52, then 88. With buttons 25 high, that leaves gaps of 3 and 11.
const TopicCase TOPICS[] = {
    {"How to open and test song?", 310, 24}, {"How to make my own music?", 320, 52},
    {"Help on Main Window", 200, 88},        {"Help on Beats Window", 410, 116},
    {"Help on Stars Window", 420, 144},      {"Help on Add/Edit Star", 430, 172},
    {"Help on New Window", 510, 208},        {"Help on Open Window", 520, 236},
    {"Help on Save Window", 530, 264},       {"Help on Changing Title", 610, 300},
    {"Help on Sing and Record", 620, 328},   {"Help on Edit Recorded", 630, 356},
};

}  // namespace

class MainFrmHelpTest : public QObject, DialogFixture {
    Q_OBJECT

    std::unique_ptr<RecordingHelp> help;
    std::unique_ptr<MainFrm> window;

    QString Hint() const { return window->StatusLbl->text(); }

    // The per-track buttons of a hovered track, as the title strip shows them.
    void ShowTrackButtons() {
        // The flag is set together with the two buttons, because the hover test checks both and
        // they must start out agreeing.
        window->PlayOneBtn->show();
        window->TrackDeleteBtn->show();
        window->TrackButtonsShown = true;
    }

private slots:
    void init() {
        StartScript();
        help = std::make_unique<RecordingHelp>();
        // The window is built on a fresh song, so nothing an earlier test did to the global model
        // shows up in it.
        ResetSongModel();
        NewSong();
        MainFrm::SetBackgroundSeed(7);
        HelpFile = HELP_FOLDER;
        window = std::make_unique<MainFrm>();
        window->resize(1000, 600);
        window->show();
    }

    void cleanup() {
        // Pending modal answers end before the window they may refer to is destroyed.
        ModalAnswers::End();
        window.reset();
        help.reset();
        MainFrm::SetBackgroundSeed(std::nullopt);
        ResetStartup();
        ResetSongModel();
        FinishScript();
    }

    void hintLineStartsWithInvitation() {
        // The opening text ends with a full stop, while the hint shown on hovering over the line,
        // MOVE_HERE, has none.
        QCOMPARE(Hint(), QString("Move the mouse over any button to read help clue here."));
    }

    void eachControlShowsItsHint() {
        // Every row starts from the same state, with a marker in the hint line and the track
        // buttons showing, so no row depends on the one before it.
        for (const HintCase& c : HINTS) {
            QWidget* control = c.Control(*window);
            window->StatusLbl->setText("previous hint");
            ShowTrackButtons();
            MovePointerOver(control, BarePoint(control));
            QVERIFY2(Hint() == c.Hint, c.Name);
            // The flag must be the opposite of HidesTrackButtons, and the button's real visibility
            // has to agree with it. For NewBtn, which hides them, the flag ends false and
            // PlayOneBtn is hidden.
            QVERIFY2(window->TrackButtonsShown != c.HidesTrackButtons, c.Name);
            QVERIFY2(window->PlayOneBtn->isHidden() == c.HidesTrackButtons, c.Name);
        }
    }

    void toolBarHidesCellCursorButLabelsInsideItDoNot() {
        window->TrackLocatShp->show();
        // The label goes first, while the cursor is showing; the bare tool bar then hides it. In
        // the other order the first check would have nothing left to prove.
        MovePointerOver(window->TempoLbl, {1, 1});
        QVERIFY(!window->TrackLocatShp->isHidden());
        MovePointerOver(window->ControlFramePic, BarePoint(window->ControlFramePic));
        QVERIFY(window->TrackLocatShp->isHidden());
    }

    // These controls leave the old text standing, unlike those listed with an empty hint, which
    // wipe it.
    void unlistedControlLeavesHintAlone() {
        window->StatusLbl->setText("kept");
        MovePointerOver(window->TrackHScroll, {1, 1});
        MovePointerOver(window->Label6, {1, 1});
        QCOMPARE(Hint(), QString("kept"));
    }

    void helpPanelOpensBesideHelpButtonAndClosesByTimer() {
        QVERIFY(window->HelpFramePic->isHidden());
        // The panel's left edge lies 2 pixels right of the help button's, and its top is level
        // with the tool bar.
        QCOMPARE(window->HelpFramePic->geometry(),
                 QRect(window->HelpBtn->x() + 2, window->ControlFramePic->y(), 245, 429));
        QCOMPARE(window->HelpFramClosTimer->Interval(), 10000);
        // Enabled from the start: its first tick only switches it off.
        QVERIFY(window->HelpFramClosTimer->Enabled());
        // The tick is emitted by hand, so the test need not wait out the ten seconds of the
        // interval.
        emit window->HelpFramClosTimer->Tick();
        QVERIFY(!window->HelpFramClosTimer->Enabled());
        QVERIFY(window->HelpFramePic->isHidden());

        QTest::mouseClick(window->HelpBtn, Qt::LeftButton);
        QVERIFY(window->HelpFramePic->isVisible());
        QVERIFY(window->HelpFramClosTimer->Enabled());
        // Choosing a topic keeps the panel open until the timer closes it.
        QTest::mouseClick(window->HelpSubBtn[3], Qt::LeftButton);
        QVERIFY(window->HelpFramePic->isVisible());
        emit window->HelpFramClosTimer->Tick();
        QVERIFY(window->HelpFramePic->isHidden());
        QVERIFY(!window->HelpFramClosTimer->Enabled());
    }

    void closeImageClosesPanel() {
        window->HelpBtn_Click();
        // The position is relative to the panel: 245 less 16 puts the image at x 229, flush with
        // the right edge.
        QCOMPARE(window->HelpFramClosImg->geometry(), QRect(245 - 16, 0, 16, 16));
        QTest::mouseClick(window->HelpFramClosImg, Qt::LeftButton);
        QVERIFY(window->HelpFramePic->isHidden());
        QVERIFY(!window->HelpFramClosTimer->Enabled());
    }

    void topicButtonsAskForTheirTopics() {
        window->HelpBtn_Click();
        std::vector<int32_t> expected;
        for (std::size_t i = 0; i < std::size(TOPICS); ++i) {
            PictureButton* button = window->HelpSubBtn[i];
            QCOMPARE(button->text(), QString(TOPICS[i].Caption));
            QCOMPARE(button->geometry(), QRect(8, TOPICS[i].Top, 225, 25));
            QTest::mouseClick(button, Qt::LeftButton);
            // The clicked button takes the focus, which lets F1 ask for the same topic afterwards.
            // The window's own focusWidget is used because it answers even when the window is not
            // active.
            QCOMPARE(window->focusWidget(), button);
            expected.push_back(TOPICS[i].Topic);
        }
        QCOMPARE(help->Topics, expected);
        QCOMPARE(help->Folder, std::string(HELP_FOLDER));
    }

    void everyTopicHasAPage() {
        for (const TopicCase& topic : TOPICS) {
            const QString page = QString(ZUBI_HELP_PAGES_DIR) + "/" + QString::number(topic.Topic) + ".html";
            // QFileInfo gives size 0 for a file that does not exist, so this catches missing pages
            // as well as empty ones.
            QVERIFY2(QFileInfo(page).size() > 0, qPrintable(page));
        }
    }

    // A page names only buttons its window really has and promises nothing the program does not do.
    void pagesDescribeTheProgramAsItIs() {
        // Buttons lists the bold texts a page may use, not ones it must use; Untrue lists phrases
        // that must not appear.
        const struct {
            int Page;
            QStringList Buttons;
            QStringList Untrue;
        } pages[] = {
            {510, {"OK", "/ : * ?", "_", "Save", "New"}, {"you are asked"}},
            {620,
             {"Sing and record", "Finish Recording", "OK", "Cancel", "Recording Control"},
             {"Stop, listen"}},
        };
        // The lazy match stops at the nearest closing tag, so two bold names in one sentence are
        // found separately. The dot also matches line breaks, since a name may be wrapped in the
        // source.
        const QRegularExpression bold("<b>(.*?)</b>", QRegularExpression::DotMatchesEverythingOption);
        for (const auto& p : pages) {
            QFile file(QString(ZUBI_HELP_PAGES_DIR) + "/" + QString::number(p.Page) + ".html");
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(file.readAll());
            for (auto match = bold.globalMatch(html); match.hasNext();) {
                // Simplifying turns a line break inside a name into one space, so a wrapped "Sing
                // and record" still equals its entry. The phrases below are searched in simplified
                // text for the same reason.
                const QString name = match.next().captured(1).simplified();
                QVERIFY2(p.Buttons.contains(name), qPrintable(QString("%1: %2").arg(p.Page).arg(name)));
            }
            for (const QString& claim : p.Untrue) {
                QVERIFY2(!html.simplified().contains(claim),
                         qPrintable(QString("%1: %2").arg(p.Page).arg(claim)));
            }
        }
    }

    void helpKeyShowsTopicOfFocusedControl() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->setFocus();
        QTest::keyClick(window.get(), Qt::Key_F1);
        window->HelpSubBtn_Click(9);
        QTest::keyClick(window->HelpSubBtn[9], Qt::Key_F1);
        // F1 on the window itself asks for 200. Topic button 9 then gives 610 twice, once for its
        // click and once for F1 while it has the focus.
        QCOMPARE(help->Topics, (std::vector<int32_t>{200, 610, 610}));
    }

    void noHelpOnceProgramIsClosing() {
        // An empty HelpFile turns help off, so even a direct call of the handler asks for nothing.
        HelpFile.clear();
        window->HelpSubBtn_Click(0);
        QVERIFY(help->Topics.empty());
    }

    void aboutButtonShowsSameBoxEachTime() {
        AboutFrm* shown[2] = {};
        // Going by reference stores each box's address in the array for the comparison at the end.
        for (AboutFrm*& box : shown) {
            window->StatusLbl->setText("previous hint");
            QString hintWhileOpen = "unset";
            QString release;
            // The answer is set up before the button is pressed, since AboutBtn_Click returns only
            // after the box closes. What can be seen only while the box is open is copied out here
            // and checked afterwards.
            AnswerNextModal<AboutFrm>([&box, &hintWhileOpen, &release, this](AboutFrm* shownBox) {
                box = shownBox;
                hintWhileOpen = Hint();
                release = box->open_lbl->text();
                box->OK_Click();
            });
            window->AboutBtn_Click();
            QVERIFY(box != nullptr);
            QCOMPARE(release, QString("(Rel1)"));
            QVERIFY(box->isHidden());
            QCOMPARE(hintWhileOpen, QString());
        }
        // Equal addresses show that closing only hides the box and the next press shows it again
        // instead of building another.
        QCOMPARE(shown[0], shown[1]);
    }
};

QTEST_MAIN(MainFrmHelpTest)
#include "MainFrmHelpTest.moc"
