/*
 * Drives the star editor window through its real controls and checks what it leaves in memory and
 * on disk. A test queues a lambda, EditStar opens the window, the lambda clicks and types while it
 * is shown, and the assertions mostly run after it has closed. Tests of the step frame end in a
 * cancel and read the edited star from EditedStar, while the saving tests look for the .QvSta and
 * .bmp pair in the star folder. Pixel positions are written out as numbers, so a change to the
 * editor's layout means recalculating the click and colour coordinates here.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "LibraryWindowFixture.h"
#include "ModalAnswer.h"
#include "WidgetInput.h"
#include "core/Settings.h"
#include "kit/ClassicScrollBar.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "library/EditStarFrm.h"
#include "librarymodel/StarLibrary.h"

namespace {
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t GREEN = 0x00FF00;
// The three equal bytes read the same in either byte order, so this one constant needs no
// counterpart for the picture box, unlike RED and MARKER_RED.
constexpr uint32_t FRAME_GREY = 0xC0C0C0;
constexpr int64_t MARKER_RED = 0x0000FF;  // as the picture box reports it, blue byte first

// A star of the given length whose step s has pitch s - 1, sounds on odd steps and has its own volume.
StarInfo Steps(int32_t count) {
    StarInfo star;
    star.CreatedBy = "Ann";
    star.NumberOfSteps = count;
    // Steps are numbered from 1, so the vector has one slot more than the star has steps and slot
    // 0 stays at its defaults.
    star.Steps.resize(static_cast<size_t>(count) + 1);
    for (int32_t s = 1; s <= count; ++s) {
        star.Steps[s].OnPos = s % 2;
        // Pitch wraps after twelve steps: step 12 has 11 and step 13 has 0 again. Volume does not
        // wrap, so it is the value that tells any two steps apart.
        star.Steps[s].PitchShift = (s - 1) % 12;
        star.Steps[s].Volume = 100 + s;
    }
    star.Picture = Picture::Filled(32, 32, GREEN);
    return star;
}

void ClickFrame(EditStarFrm* editor, int x, int y) {
    // The coordinates in the tests count from the inner drawing area, while mouseClick counts from
    // the widget's corner, so the border is added here.
    const int inset = editor->TunFramPic->Inset();
    QTest::mouseClick(editor->TunFramPic, Qt::LeftButton, Qt::NoModifier, QPoint(x + inset, y + inset));
}
}  // namespace

class EditStarFrmTest : public QObject, LibraryWindowFixture {
    Q_OBJECT

    struct Result {
        // Goes into EditStar as "this is a new star" and comes back as "the edit was accepted". An
        // accepted edit of an old star therefore turns false into true, and a cancelled new star
        // turns true into false.
        bool Flag = false;
        std::string Name;
    };

    // Opens the editor as the star window does and runs the steps while it is shown.
    Result Edit(const StarInfo& star, const std::string& name, bool isNew,
                std::function<void(EditStarFrm*)> steps) {
        // The answer has to be queued before EditStar is called, because that call returns only
        // once the window has closed. This is also why the steps may capture the test's local
        // variables by reference.
        AnswerNextModal<EditStarFrm>(std::move(steps));
        Result result{isNew, name};
        EditStar(star, result.Name, "", result.Flag);
        return result;
    }

    // The star as the editor holds it after the steps, and whether it counted a change.
    std::pair<StarInfo, bool> AfterSteps(const StarInfo& star, std::function<void(EditStarFrm*)> steps) {
        bool changed = false;
        Edit(star, "hop", false, [&](EditStarFrm* editor) {
            steps(editor);
            // Read while the window is still shown, since the editor pointer is of use only inside
            // the steps.
            changed = editor->StepsChanged;
            editor->CancelBtn_Click();
        });
        // EditedStar outlives the window and still holds the edits after a cancel. A cancel
        // discards them only in the sense that nothing is written to disk.
        return {EditedStar, changed};
    }

private slots:
    // Qt Test runs this before each test function and cleanup after it, but not between the cases
    // of a loop inside one function. The two stored stars have four steps, so a file with eight
    // steps can only come from the star a test passed in.
    void init() {
        SetUpForStars();
        MakeStar("hop", "Ann", GREEN);
        MakeStar("jump", "Ann", GREEN);
    }
    void cleanup() { TearDown(); }

    void namesItsControlsAndHasATitle() {
        for (bool isNew : {false, true}) {
            // Stays in place if the window never opens, so the check for an empty string then
            // fails instead of passing unnoticed.
            QString unnamed = "not shown";
            Edit(Steps(8), "hop", isNew, ListUnnamed<EditStarFrm>(unnamed));
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed));
        }
    }

    void stepButtonsSwitchOnlyInsideTheirBand() {
        // Step 2 starts off, so a hit shows as 1. The hits span x 44 to 72 and y 25 to 38
        // inclusive, and each limit is paired with the first pixel beyond it: 43 and 73, 24 and
        // 39.
        const struct {
            int X, Y;
            int32_t Step2OnPos;
        } cases[] = {
            {53, 30, 1},                            // step 2's button
            {53, 25, 1}, {53, 38, 1}, {53, 24, 0},  // the band's edges belong to no band
            {53, 39, 0}, {40, 30, 0},               // between two columns
            {43, 30, 0}, {44, 30, 1}, {72, 30, 1}, {73, 30, 0},
        };
        for (const auto& c : cases) {
            const auto [star, changed] =
                AfterSteps(Steps(8), [&](EditStarFrm* editor) { ClickFrame(editor, c.X, c.Y); });
            QCOMPARE(star.Steps[2].OnPos, c.Step2OnPos);
            QCOMPARE(changed, c.Step2OnPos == 1);
            // Step 1 starts on, so this would catch a click that switched the neighbouring column.
            QCOMPARE(star.Steps[1].OnPos, 1);
        }
    }

    void keyboardsSetTheStepsPitch() {
        // Each keyboard is one octave and 72 pixels high, with high notes at the top: the tops are
        // at 78, 150 and 222. The same offset one keyboard lower gives a pitch 12 lower, so A
        // sharp at offset 9 is 10 on the upper one and 10 - 12 = -2 on the next. A click on a
        // border line leaves the pitch at 0.
        const struct {
            int X, Y;
            int32_t Pitch;  // of step 1, which starts at 0
        } cases[] = {
            {18, 78 + 45, 4},                                                   // E of the upper octave
            {18, 78 + 2, 11},                                                   // B
            {13, 78 + 9, 10},                                                   // A sharp, a black key
            {18, 150 + 69, -12},                                                // C of the lower octave
            {13, 150 + 9, -2},                                                  // its A sharp
            {18, 78 + 42, 0},                                                   // the border between F and E
            {18, 78, 0},         {18, 150, 0}, {18, 222, 0}, {18, 78 + 69, 0},  // the key already marked
        };
        for (const auto& c : cases) {
            captions.Captions.clear();
            const auto [star, changed] =
                AfterSteps(Steps(8), [&](EditStarFrm* editor) { ClickFrame(editor, c.X, c.Y); });
            QCOMPARE(star.Steps[1].PitchShift, c.Pitch);
            // Step 1 starts at pitch 0, so an expected 0 means that the click was ignored or hit
            // the key already marked, and neither counts as a change.
            QCOMPARE(changed, c.Pitch != 0);
        }
        // Clicking the marked key plays the star again without counting a change.
        captions.Captions.clear();
        AfterSteps(Steps(8), [&](EditStarFrm* editor) { ClickFrame(editor, 18, 78 + 69); });
        QVERIFY(Played("Playing Star"));
    }

    void pitchesBeyondTheKeyboardsIgnoreClicks() {
        StarInfo star = Steps(8);
        // No key stands for 70. The click used below would set pitch 4 on a step the keyboards
        // cover, as the previous test shows, so an unchanged 70 means the click was refused and
        // not that it missed.
        star.Steps[1].PitchShift = 70;
        const auto [edited, changed] =
            AfterSteps(star, [&](EditStarFrm* editor) { ClickFrame(editor, 18, 78 + 45); });
        QCOMPARE(edited.Steps[1].PitchShift, 70);
        QVERIFY(!changed);
    }

    void markerShowsTheStepsPitchOnOneKeyboard() {
        StarInfo star = Steps(8);
        // The two pitches fall on different keyboards: 4 is E of the upper octave, and -3 is 12 -
        // 3 = 9, the A of the octave below. Step columns start at x 8, 43 and 78, and the extra 3
        // pixels in each probe reach from the marker's corner into its body.
        star.Steps[1].PitchShift = 4;
        star.Steps[3].PitchShift = -3;
        Edit(star, "hop", false, [&](EditStarFrm* editor) {
            PictureBox* frame = editor->TunFramPic;
            // Step 1: the marker on E of the upper keyboard (its corner at 21, 43), none below.
            QCOMPARE(frame->Point(8 + 21 + 3, 78 + 43 + 3), MARKER_RED);
            QVERIFY(frame->Point(8 + 21 + 3, 150 + 43 + 3) != MARKER_RED);
            // Step 3 (pitch -3 is A on the lower keyboard, corner 21, 12).
            QCOMPARE(frame->Point(78 + 21 + 3, 150 + 12 + 3), MARKER_RED);
            // Step 2 is off: no keyboard under it.
            QCOMPARE(frame->Point(43 + 15, 78 + 30), int64_t{FRAME_GREY});
            editor->CancelBtn_Click();
        });
    }

    void stepCountRepeatsTheOldPattern() {
        // The cases cover lengthening, shortening and a length that is no multiple of the old one.
        // From 12 to 16, steps 13 to 16 repeat steps 1 to 4.
        const struct { int32_t From, To; } cases[] = {{8, 16}, {8, 32}, {16, 8}, {12, 16}};
        for (const auto& c : cases) {
            int shownIndex = 0;
            const auto [star, changed] = AfterSteps(Steps(c.From), [&](EditStarFrm* editor) {
                shownIndex = editor->StepNosCmb->currentIndex();
                // The list entries carry the step count as their data, so the entry is found by
                // count and not by its position or text.
                editor->StepNosCmb->setCurrentIndex(editor->StepNosCmb->findData(c.To));
            });
            // A star of a length the list does not offer opens with nothing chosen.
            QCOMPARE(shownIndex, EditorIndex(c.From));
            QVERIFY(changed);
            QCOMPARE(star.NumberOfSteps, c.To);
            QCOMPARE(static_cast<int32_t>(star.Steps.size()), c.To + 1);
            for (int32_t s = 1; s <= c.To; ++s) {
                // Maps a new step back to the one it copies. From 8 to 16, step 9 gives (9 - 1) %
                // 8 + 1 = 1 and step 16 gives 8. When the star is shortened, the steps that remain
                // map to themselves.
                const int32_t source = (s - 1) % c.From + 1;
                QCOMPARE(star.Steps[s].Volume, 100 + source);
                QCOMPARE(star.Steps[s].OnPos, source % 2);
            }
        }
    }

    void scrollBarRangeFollowsTheSteps() {
        const struct {
            int32_t Steps;
            // With columns 35 pixels apart, the two larger values equal 35 * steps - 478: 560 -
            // 478 = 82 and 1120 - 478 = 642. For 8 steps that would be negative, and the expected
            // maximum is 10.
            int Max;
        } cases[] = {{8, 10}, {16, 82}, {32, 642}};
        for (const auto& c : cases) {
            int max = 0, large = 0;
            AfterSteps(Steps(c.Steps), [&](EditStarFrm* editor) {
                max = editor->TunFramHScroll->maximum();
                large = editor->TunFramHScroll->pageStep();
            });
            QCOMPARE(max, c.Max);
            QCOMPARE(large, 298);
        }
        // Scrolled by 50 pixels, step 2's button sits 50 pixels further left.
        const auto [star, changed] = AfterSteps(Steps(32), [&](EditStarFrm* editor) {
            editor->TunFramHScroll->setValue(50);
            // x 3 on screen is x 53 of the unscrolled frame, inside step 2's button, which shows
            // that hit testing takes the scroll position into account.
            ClickFrame(editor, 53 - 50, 30);
        });
        QCOMPARE(star.Steps[2].OnPos, 1);
    }

    void nameTurnsForbiddenCharactersIntoUnderscores() {
        QString typed;
        Edit(Steps(8), "hop", false, [&](EditStarFrm* editor) {
            // The text is typed key by key, as a user would, after the old name is removed. The
            // colon and question mark matter because the name becomes part of a file name, and
            // Windows allows neither there.
            editor->NameTxt->clear();
            QTest::keyClicks(editor->NameTxt, "a:b?c");
            typed = editor->NameTxt->text();
            editor->CancelBtn_Click();
        });
        QCOMPARE(typed, QString("a_b_c"));
    }

    void okRefusesAMissingNameATakenNameAndAMissingAuthor() {
        // Each case breaks one rule only: a name of blanks counts as missing, "JUMP" clashes with
        // the stored "jump" despite its case, and "hop2" is a free name, so only the blank author
        // can stop it.
        const struct {
            QString Name, Author;
            std::string Message;
        } cases[] = {
            {"  ", "Ann", "Please enter the name of this star"},
            {"JUMP", "Ann",
             "Another star is there with this name\r\nJUMP\r\nPlease enter another name for this star"},
            {"hop2", " ", "Please enter your name in 'Created by'"},
        };
        for (const auto& c : cases) {
            // Queued before the window opens, because the message box appears while the click on
            // OK is still being handled.
            dialogs->ExpectMsgBox(c.Message);
            bool stillOpen = false;
            const Result result = Edit(Steps(8), "hop", false, [&](EditStarFrm* editor) {
                editor->NameTxt->setText(c.Name);
                editor->CreatedTxt->setText(c.Author);
                QTest::mouseClick(editor->OkBtn, Qt::LeftButton);
                stillOpen = editor->isVisible();
                editor->CancelBtn_Click();
            });
            QVERIFY(stillOpen);
            QVERIFY(!result.Flag);
            QVERIFY(!std::filesystem::exists(StarFolder + "hop2.QvSta"));
        }
    }

    void renameWritesTheNewPairAndDeletesTheOld() {
        const Result result = Edit(Steps(8), "hop", false, [&](EditStarFrm* editor) {
            editor->NameTxt->setText("Skip");
            QTest::mouseClick(editor->OkBtn, Qt::LeftButton);
        });
        QVERIFY(result.Flag);
        QCOMPARE(result.Name, std::string("Skip"));
        QVERIFY(!std::filesystem::exists(StarFolder + "hop.QvSta"));
        QVERIFY(!std::filesystem::exists(StarFolder + "hop.bmp"));
        StarInfo stored;
        // Asked for in lower case although "Skip" was typed, so loading must find the star
        // whatever the case of its name.
        stored.Name = "skip";
        LoadStar(stored);
        // The old file had four steps, so eight proves that the edited star was written and the
        // old file was not merely renamed.
        QCOMPARE(stored.NumberOfSteps, 8);
        QCOMPARE(stored.Steps[3].PitchShift, 2);
        QCOMPARE(stored.Picture.At(1, 1), GREEN);
    }

    void sameNameInOtherCaseIsNoRename() {
        // The star passed in has eight steps and the stored one four, yet no write is expected:
        // what counts is a change made in the editor, not a difference from the file. The caller
        // also gets the old spelling "hop" back, not "HOP".
        const auto before = std::filesystem::last_write_time(StarFolder + "hop.QvSta");
        const Result result = Edit(Steps(8), "hop", false, [&](EditStarFrm* editor) {
            editor->NameTxt->setText("HOP");
            QTest::mouseClick(editor->OkBtn, Qt::LeftButton);
        });
        QVERIFY(result.Flag);
        QCOMPARE(result.Name, std::string("hop"));
        QVERIFY(std::filesystem::exists(StarFolder + "hop.QvSta"));
        // Nothing changed, so nothing was written.
        QVERIFY(std::filesystem::last_write_time(StarFolder + "hop.QvSta") == before);
    }

    void failedWriteSaysSoStaysOpenAndDeletesNothing() {
        // A directory under the picture's name makes writing the .bmp fail. The checks below then
        // require that no skip.QvSta is left without its picture, and that the old star goes only
        // after the second attempt, as "skip2", has succeeded.
        std::filesystem::create_directory(StarFolder + "skip.bmp");
        dialogs->ExpectMsgBox("Error saving star\r\nPath/File access error\r\nNothing was changed");
        bool stillOpen = false;
        const Result result = Edit(Steps(8), "hop", false, [&](EditStarFrm* editor) {
            editor->NameTxt->setText("skip");
            QTest::mouseClick(editor->OkBtn, Qt::LeftButton);
            stillOpen = editor->isVisible();
            // Another name is written at once.
            editor->NameTxt->setText("skip2");
            QTest::mouseClick(editor->OkBtn, Qt::LeftButton);
        });
        QVERIFY(stillOpen);
        QVERIFY(result.Flag);
        QCOMPARE(result.Name, std::string("skip2"));
        QVERIFY(!std::filesystem::exists(StarFolder + "skip.QvSta"));
        QVERIFY(std::filesystem::exists(StarFolder + "skip2.QvSta"));
        QVERIFY(!std::filesystem::exists(StarFolder + "hop.QvSta"));
    }

    // Enter in the boxes and the step-count list presses OK; on Cancel with the focus it cancels.
    void enterPressesOkOrTheFocusedButton() {
        struct Case {
            const char* Name;
            std::function<QWidget*(EditStarFrm*)> Focus;
            bool Accepted;
        };
        const Case cases[] = {
            {"NameBox", [](EditStarFrm* e) { return e->NameTxt; }, true},
            {"AuthorBox", [](EditStarFrm* e) { return e->CreatedTxt; }, true},
            {"StepCount", [](EditStarFrm* e) { return e->StepNosCmb; }, true},
            {"CancelButton", [](EditStarFrm* e) { return e->CancelBtn; }, false},
        };
        for (const Case& c : cases) {
            // Each case gets its own star name because the library is not reset within the loop,
            // so a file left by an earlier case cannot satisfy a later check.
            const Result result = Edit(Steps(8), std::string("New") + c.Name, true, [&](EditStarFrm* editor) {
                PressKeyOn(c.Focus(editor), Qt::Key_Return);
                // Left open, it is cancelled, and an Enter that should have accepted fails the check.
                if (editor->isVisible()) editor->close();
            });
            // Flag went in as true because the star is new, so false for the Cancel case has to be
            // set by EditStar itself.
            QVERIFY2(result.Flag == c.Accepted, c.Name);
            QCOMPARE(std::filesystem::exists(StarFolder + "New" + c.Name + ".QvSta"), c.Accepted);
        }
    }

    void newStarAcceptedUnchangedWritesBothFiles() {
        // An untouched new star is still written on OK, unlike an untouched old one, because it
        // has no files yet. The name resembles "hop", and the last check makes sure that star is
        // left alone.
        const Result result = Edit(Steps(8), "New1hop", true, [&](EditStarFrm* editor) {
            QCOMPARE(editor->windowTitle(), QString(" Edit New Star"));
            QTest::mouseClick(editor->OkBtn, Qt::LeftButton);
        });
        QVERIFY(result.Flag);
        QVERIFY(std::filesystem::exists(StarFolder + "New1hop.QvSta"));
        QVERIFY(std::filesystem::exists(StarFolder + "New1hop.bmp"));
        QVERIFY(std::filesystem::exists(StarFolder + "hop.QvSta"));
    }

    void pictureChangeIsWrittenOnOk() {
        std::filesystem::create_directories(folder->File("pics"));
        const std::string picture = folder->File("pics/face.bmp");
        platform::WriteFileAtomically(picture, platform::BmpBytes(Picture::Filled(32, 32, RED)));
        // The dialogs are answered in the order they are queued: the first click on the button
        // gets an empty answer, which counts as a cancel, and the second gets the picture file.
        dialogs->ExpectFileDialog("Please select a picture file (32x32) to use",
                                  services::FileDialogResult{});
        dialogs->ExpectFileDialog("Please select a picture file (32x32) to use",
                                  {false, picture, "face.bmp"});
        // Starts as true so that the check below fails if the steps never ran.
        bool changedAfterCancel = true;
        const Result result = Edit(Steps(8), "hop", false, [&](EditStarFrm* editor) {
            QTest::mouseClick(editor->ChangePicBtn, Qt::LeftButton);
            changedAfterCancel = editor->PicChanged;
            QTest::mouseClick(editor->ChangePicBtn, Qt::LeftButton);
            // The picture box reports the blue byte first, so the file's red, 0xFF0000, reads as
            // 0x0000FF here, while the stored picture is compared with RED itself further down.
            QCOMPARE(editor->StarPic->Point(5, 5), int64_t{0x0000FF});
            QTest::mouseClick(editor->OkBtn, Qt::LeftButton);
        });
        QVERIFY(!changedAfterCancel);
        QVERIFY(result.Flag);
        QCOMPARE(LoadItemPicture(StarFolder + "hop.bmp").At(5, 5), RED);
        // The folder of the chosen file is remembered with its closing slash and without the file
        // name.
        QCOMPARE(ReadSetting("", "PictureSelectPath", ""), folder->File("pics/"));
    }

    void cancelWritesNothing() {
        const std::string before = folder->Read("Zubi/Stars/hop.QvSta");
        const Result result = Edit(Steps(8), "hop", false, [&](EditStarFrm* editor) {
            // Both a step and the name are changed first, so there is something to lose. close()
            // then leaves the window without its Cancel button, and the file's whole content is
            // compared.
            ClickFrame(editor, 53, 30);
            editor->NameTxt->setText("other");
            editor->close();
        });
        QVERIFY(!result.Flag);
        QCOMPARE(result.Name, std::string("hop"));
        QCOMPARE(folder->Read("Zubi/Stars/hop.QvSta"), before);
        QVERIFY(!std::filesystem::exists(StarFolder + "other.QvSta"));
    }

private:
    // The position of a step count in the editor's list. -1 is what a QComboBox reports when
    // nothing is chosen, which is expected for a length such as 12 that the list does not offer.
    static int EditorIndex(int32_t steps) {
        switch (steps) {
            case 8:
                return 0;
            case 16:
                return 1;
            case 32:
                return 2;
            case 64:
                return 3;
            default:
                return -1;
        }
    }
};

// Supplies main with a QApplication, which the widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(EditStarFrmTest)
#include "EditStarFrmTest.moc"
