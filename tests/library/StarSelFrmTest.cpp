/*
 * Drives the star selection window and the star editor it opens, then compares the texts shown,
 * the song model and the star folder with what is expected. A test hands its steps to WithWindow,
 * which opens the selector for track 2 and runs them inside it. Steps for the editor are
 * registered with InEditor before the click that opens it, and expected message boxes before the
 * clicks that raise them. The steps copy what they see into locals of the test, because the
 * windows are gone once WithWindow returns.
 */
#include <QApplication>
#include <QHideEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QTest>
#include <filesystem>

#include "LibraryWindowFixture.h"
#include "ModalAnswer.h"
#include "core/Settings.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"
#include "library/EditStarFrm.h"
#include "library/PictureGrid.h"
#include "library/StarSelFrm.h"

namespace {
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t GREEN = 0x00FF00;
constexpr uint32_t BLUE = 0x0000FF;
constexpr uint32_t NEW_STAR_RED = 0xFF0000;
}  // namespace

// QObject has to stay the first base, or moc cannot handle the class. Qt Test runs the functions
// under "private slots" as tests, so helpers belong above that label.
class StarSelFrmTest : public QObject, LibraryWindowFixture {
    Q_OBJECT

    void WithWindow(std::function<void(StarSelFrm*)> steps) {
        // Registered before the window opens: callers read the locals filled by the steps as soon
        // as WithWindow returns, so the steps have to run inside OpenStarSelector.
        AnswerNextModal<StarSelFrm>(std::move(steps));
        // The 2 is the track whose star is being chosen. A test that needs a certain star at the
        // start sets CurrentSong.Tracks[2].Star first.
        OpenStarSelector(2);
    }

    // Runs the steps in the star editor that the next button opens.
    static void InEditor(std::function<void(EditStarFrm*)> steps) {
        // Returns before the steps run. The locals they capture by reference must therefore
        // outlive the Edit or Add click that follows.
        AnswerNextModal<EditStarFrm>(std::move(steps));
    }

    // The controls the Tab key visits from the name box, in order, until it comes back there.
    static QStringList TabStops(EditStarFrm* editor) {
        QStringList stops;
        // QApplication::focusWidget only reports a widget of the active window, so the walk waits
        // for activation. On a timeout the marker entry makes the comparison fail with a readable
        // reason.
        editor->activateWindow();
        if (!QTest::qWaitFor([editor] { return QApplication::activeWindow() == editor; }))
            return {"editor not active"};
        editor->NameTxt->setFocus(Qt::TabFocusReason);
        // The walk starts on the name box, so the condition can only be tested after the first
        // Tab; at the top it would end the loop at once.
        do {
            QWidget* focus = QApplication::focusWidget();
            // Stops a walk that never gets back to the name box: it ends with 21 stops recorded,
            // or as soon as no widget has the focus.
            if (focus == nullptr || stops.size() > 20) break;
            stops << focus->accessibleName();
            QTest::keyClick(focus, Qt::Key_Tab);
        } while (QApplication::focusWidget() != editor->NameTxt);
        return stops;
    }

    // A star is present only with both of its files. The name goes to the file system as it
    // stands, so where case matters it must be spelled as stored: "New1drum", not the "new1drum"
    // of the grid.
    static bool StarExists(const std::string& name) {
        return std::filesystem::exists(StarFolder + name + ".QvSta") &&
               std::filesystem::exists(StarFolder + name + ".bmp");
    }

private slots:
    // Runs before each test function. The grid then lists drum, hop and jump as items 1, 2 and 3,
    // the numbers the ClickItem calls rely on.
    void init() {
        SetUpForStars();
        // The author decides what the user may do: drum counts as a factory star because of
        // "Quorvel", while Ann's two stars can be edited and deleted.
        MakeStar("drum", "Quorvel Music", RED);
        MakeStar("hop", "Ann", GREEN);
        MakeStar("jump", "Ann", BLUE);
    }
    void cleanup() { TearDown(); }

    void namesItsControlsAndHasATitle() {
        // Starts with a text so that the test also fails if the steps never run; only steps that
        // find no fault leave it empty.
        QString unnamed = "not shown";
        WithWindow(ListUnnamed<StarSelFrm>(unnamed));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed));
    }

    void gridFrameIsPaintedWholeAfterTheLayoutSwitch() {
        QString unpainted = "not shown";
        WithWindow([&](StarSelFrm* w) { unpainted = UnpaintedGridEdgeAfterLayoutSwitch(w); });
        QVERIFY2(unpainted.isEmpty(), qPrintable(unpainted));
    }

    void opensOnTheTracksStarAndPlaysIt() {
        // The file is called hop, so this also checks that the track's star is found without
        // regard to case and shown in lower case.
        CurrentSong.Tracks[2].Star.Name = "Hop";
        std::string shown, author;
        WithWindow([&](StarSelFrm* w) {
            shown = w->Grid->NmLbl->text().toStdString();
            author = w->CreatedLbl->text().toStdString();
            w->CancelBtn_Click();
        });
        QCOMPARE(shown, std::string("hop"));
        QCOMPARE(author, std::string("By: Ann"));
        // No step presses Play, so the sound has to come from opening the window.
        QVERIFY(Played("Playing Star"));
    }

    void okInvalidatesTheTrackOnlyForAnotherStarOrAChangedFile() {
        const struct {
            const char* Case;
            int Click;  // item to choose, 0 keeps the track's star
            bool TouchFile;
            bool Invalidated;
        } cases[] = {
            {"same star, same file", 0, false, false},
            {"another star", 3, false, true},
            {"same star, file written since", 0, true, true},
        };
        for (const auto& c : cases) {
            // Each case gets a fresh song, as SongModified and the track's flag would otherwise
            // carry over from the case before.
            ResetSongModel();
            NewSong();
            CurrentSong.Tracks[2].Star.Name = "hop";
            // Preset to true, so that a case expecting invalidation sees the flag change and the
            // first case sees it survive.
            CurrentSong.Tracks[2].RenderedValid = true;
            WithWindow([&](StarSelFrm* w) {
                if (c.Click != 0) ClickItem(w->Grid->ShowAllPic, c.Click);
                if (c.TouchFile) {
                    // Done while the window is open, after it has taken note of the file's date.
                    // Five seconds are added so that the new date differs however coarse the file
                    // system's times are.
                    std::filesystem::last_write_time(
                        StarFolder + "hop.QvSta",
                        std::filesystem::last_write_time(StarFolder + "hop.QvSta") + std::chrono::seconds(5));
                }
                QTest::mouseClick(w->OkBtn, Qt::LeftButton);
            });
            QVERIFY2(SongModified == c.Invalidated, c.Case);
            QVERIFY2(CurrentSong.Tracks[2].RenderedValid == !c.Invalidated, c.Case);
            QCOMPARE(CurrentSong.Tracks[2].Star.Name, std::string(c.Click == 3 ? "jump" : "hop"));
            QCOMPARE(CurrentSong.Tracks[2].Star.NumberOfSteps, 4);
        }
    }

    void factoryStarsCannotBeEditedOrDeleted() {
        // Registered in the order of the clicks below, Edit before Delete.
        dialogs->ExpectMsgBox(
            "This is an original from Quorvel.\r\nThis star can not be edited\r\nTry 'Add star' or choose "
            "another star");
        dialogs->ExpectMsgBox("This is a original from Quorvel.\r\nThis star can not be deleted");
        WithWindow([&](StarSelFrm* w) {
            ClickItem(w->Grid->ShowAllPic, 1);
            QTest::mouseClick(w->EditBtn, Qt::LeftButton);
            QTest::mouseClick(w->DeleteBtn, Qt::LeftButton);
            w->CancelBtn_Click();
        });
        QVERIFY(StarExists("drum"));
    }

    void deleteOfAnOwnStarAsksFirst() {
        // The first question is answered No and must leave both files in place; the second is
        // answered Yes and must remove both.
        dialogs->ExpectMsgBox("Are you sure to delete this Star\r\nhop", "", services::ANSWER_NO,
                              services::MsgDefault::Button2);
        dialogs->ExpectMsgBox("Are you sure to delete this Star\r\nhop", "", services::ANSWER_YES,
                              services::MsgDefault::Button2);
        std::vector<std::string> selected;
        WithWindow([&](StarSelFrm* w) {
            ClickItem(w->Grid->ShowAllPic, 2);
            QTest::mouseClick(w->DeleteBtn, Qt::LeftButton);
            QVERIFY(StarExists("hop"));
            QTest::mouseClick(w->DeleteBtn, Qt::LeftButton);
            // Read after the second click, when hop is gone and jump has moved from place 3 to
            // place 2.
            selected.push_back(w->Grid->NmLbl->text().toStdString());
            w->CancelBtn_Click();
        });
        QVERIFY(!std::filesystem::exists(StarFolder + "hop.QvSta"));
        QVERIFY(!std::filesystem::exists(StarFolder + "hop.bmp"));
        // The star that moved into the deleted one's place is selected.
        QCOMPARE(selected, std::vector<std::string>{"jump"});
    }

    // A click on the editor's minimise button: the window manager minimises the editor with the star
    // window that owns it and hides both, and shows them again when they come back.
    void tabOrderOfTheEditorSurvivesAMinimise() {
        QStringList before, after;
        WithWindow([&](StarSelFrm* w) {
            // Away from the screen's corner, where a window manager would place it.
            w->move(380, 300);
            ClickItem(w->Grid->ShowAllPic, 2);
            InEditor([&](EditStarFrm* editor) {
                before = TabStops(editor);
                const QList<QWidget*> windows = {w, editor};
                // The window manager's part is played by hand. The state is set before the hide
                // event goes out, so a handler that asks for the window state already sees it
                // minimised.
                for (QWidget* window : windows) window->setWindowState(Qt::WindowMinimized);
                for (QWidget* window : windows) {
                    QHideEvent hidden;
                    // sendEvent delivers at once and does not take ownership, so the event can
                    // live on the stack.
                    QApplication::sendEvent(window, &hidden);
                }
                for (QWidget* window : windows) {
                    window->setWindowState(Qt::WindowNoState);
                    QShowEvent shown;
                    QApplication::sendEvent(window, &shown);
                }
                after = TabStops(editor);
                // Closes the editor, which lets the Edit click below return.
                editor->CancelBtn_Click();
            });
            // The editor belongs to the window it was opened from.
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QTest::mouseClick(w->EditBtn, Qt::LeftButton);
            w->CancelBtn_Click();
        });
        // One full Tab cycle. Checking the first walk against this list keeps two equally wrong
        // walks, such as two "editor not active" results, from passing as unchanged.
        const QStringList everyControl = {
            "Name of this star", "Created by", "Number of steps", "Change Picture", "Play", "OK", "Cancel"};
        QCOMPARE(before, everyControl);
        QCOMPARE(after, before);
    }

    void addCopiesAFactoryStarAsTheChildsOwn() {
        std::string proposed, author;
        bool newStar = false;
        std::string selected;
        WithWindow([&](StarSelFrm* w) {
            ClickItem(w->Grid->ShowAllPic, 1);
            InEditor([&](EditStarFrm* editor) {
                proposed = editor->NameTxt->text().toStdString();
                author = editor->CreatedTxt->text().toStdString();
                newStar = editor->IsNewStar;
                QTest::mouseClick(editor->OkBtn, Qt::LeftButton);
            });
            QTest::mouseClick(w->AddBtn, Qt::LeftButton);
            selected = w->Grid->NmLbl->text().toStdString();
            w->CancelBtn_Click();
        });
        QCOMPARE(proposed, std::string("New1drum"));
        QCOMPARE(author, std::string("AddedByMe"));
        QVERIFY(newStar);
        QVERIFY(StarExists("New1drum"));
        // The file keeps the proposed spelling New1drum, while the grid shows the name in lower
        // case.
        QCOMPARE(selected, std::string("new1drum"));
        QCOMPARE(LoadItemPicture(StarFolder + "New1drum.bmp").At(10, 10), NEW_STAR_RED);
        StarInfo copy;
        // The lower-case name is enough for LoadStar to find New1drum.QvSta.
        copy.Name = "new1drum";
        LoadStar(copy);
        QCOMPARE(copy.CreatedBy, std::string("AddedByMe"));
        QCOMPARE(copy.NumberOfSteps, 4);
        QCOMPARE(copy.Steps[1].OnPos, 1);
    }

    void addProposesTheFirstFreeNameFromTheStarsBase() {
        // A leading "new" with its number is dropped before the new prefix goes on, repeatedly if
        // needed: new3newdrum comes down to drum and gives New1drum. A star called just "new"
        // keeps its name and gives New1new. The number rises until the name is free.
        const struct {
            std::string Star;
            std::string Proposed;
        } cases[] = {
            {"hop", "New2hop"},  // New1hop is taken
            {"new3newdrum", "New1drum"},
            {"new", "New1new"},
            {"12", "New12"},
        };
        MakeStar("New1hop", "Ann", GREEN);
        for (const auto& c : cases) {
            MakeStar(c.Star, "Ann", GREEN);
            CurrentSong.Tracks[2].Star.Name = c.Star;
            std::string proposed;
            WithWindow([&](StarSelFrm* w) {
                InEditor([&](EditStarFrm* editor) {
                    proposed = editor->NameTxt->text().toStdString();
                    // Cancelled, so the proposed name must not leave a star file behind; the check
                    // after the window closes confirms it.
                    QTest::mouseClick(editor->CancelBtn, Qt::LeftButton);
                });
                QTest::mouseClick(w->AddBtn, Qt::LeftButton);
                w->CancelBtn_Click();
            });
            // Converted to QString because QCOMPARE prints both texts of a failed QString
            // comparison.
            QCOMPARE(QString::fromStdString(proposed), QString::fromStdString(c.Proposed));
            QVERIFY(!std::filesystem::exists(StarFolder + c.Proposed + ".QvSta"));
        }
        // Cancelling the editor still writes the grid's order.
        QVERIFY(std::filesystem::exists(StarFolder + "QvStars.ini"));
    }

    void editedStarUnderANewNameIsSelectedAfterwards() {
        std::string selected;
        WithWindow([&](StarSelFrm* w) {
            ClickItem(w->Grid->ShowAllPic, 2);
            InEditor([&](EditStarFrm* editor) {
                QCOMPARE(editor->windowTitle(), QString(" Edit Star"));
                editor->NameTxt->setText("Skip");
                QTest::mouseClick(editor->OkBtn, Qt::LeftButton);
            });
            QTest::mouseClick(w->EditBtn, Qt::LeftButton);
            selected = w->Grid->NmLbl->text().toStdString();
            w->CancelBtn_Click();
        });
        // The selection follows the star to its new name, again in lower case, while the files
        // keep the typed "Skip".
        QCOMPARE(selected, std::string("skip"));
        QVERIFY(StarExists("Skip"));
        QVERIFY(!std::filesystem::exists(StarFolder + "hop.QvSta"));
    }

    void buttonsNeedASelectedStar() {
        // Takes away the stars made by init but puts the empty folder back, so the window opens
        // with nothing to select.
        std::filesystem::remove_all(StarFolder);
        std::filesystem::create_directories(StarFolder);
        dialogs->ExpectMsgBox("Select a Star first");
        dialogs->ExpectMsgBox("Select a star and try this.");
        dialogs->ExpectMsgBox("Select a star and try this.");
        dialogs->ExpectMsgBox("Select a star and try this.");
        std::string note;
        WithWindow([&](StarSelFrm* w) {
            note = w->NoteLbl->text().toStdString();
            // The handlers are called directly, so their own check for a selection is reached
            // whether or not the buttons are enabled.
            w->TestPlayBtn_Click();
            w->AddBtn_Click();
            w->EditBtn_Click();
            w->DeleteBtn_Click();
            // No Cancel follows, so OK has to close the window even without a star, and must leave
            // the song unmodified.
            w->OkBtn_Click();
        });
        QCOMPARE(note, std::string("No star file found"));
        QVERIFY(!SongModified);
    }
};

// Supplies main with a QApplication. The .moc include after it is needed because a Q_OBJECT class
// is defined in this .cpp file.
QTEST_MAIN(StarSelFrmTest)
#include "StarSelFrmTest.moc"
