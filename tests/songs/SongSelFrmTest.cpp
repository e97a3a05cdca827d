/*
 * Tests the one window that serves for opening, saving and naming a new song, with the mode passed
 * in as 1, 2 or 3. Each test puts song files in a temporary library, opens the window, works its
 * controls and then reads OKClicked, NameSelected and the files on disk. Message and input boxes
 * are scripted before the click that raises them. Names are compared without regard to letter
 * case, while results keep the spelling typed or listed. Copy, rename and delete act on the disk
 * at once, and the chosen layout is kept in the settings between windows.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "NamedControls.h"
#include "PointerMoves.h"
#include "RecordingHelp.h"
#include "SongDialogFixture.h"
#include "SongQuestions.h"
#include "WidgetInput.h"
#include "core/Settings.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"
#include "songs/SongSelFrm.h"

namespace {

void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

}  // namespace

// Inherits the fixture for the song folder, the scripted dialogs and the caught hint text. Qt runs
// init and cleanup around every slot, so each test starts with an empty library.
class SongSelFrmTest : public QObject, SongDialogFixture {
    Q_OBJECT

    std::unique_ptr<SongSelFrm> window;

    // The mode is set before the window is shown, because it decides the texts, the list and which
    // controls are visible. Calling Open again destroys the previous window, so control pointers
    // and the selected row do not carry over.
    void Open(int32_t mode) {
        window = std::make_unique<SongSelFrm>();
        window->InitilizeThisWindow(mode);
        window->show();
    }

private slots:
    void init() { SetUp(); }

    void cleanup() {
        // The window has to be gone before TearDown, which drops the hint target and the library
        // folders.
        window.reset();
        TearDown();
    }

    void everyModeNamesItsControlsAndHasATitle() {
        for (int32_t mode : {1, 2, 3}) {
            Open(mode);
            QVERIFY2(ui::UnnamedWidgets(*window).empty(), qPrintable(UnnamedControls(*window)));
        }
    }

    void eachModeLaysItselfOut() {
        struct Case {
            int32_t Mode;
            const char* Caption;
            const char* ListTitle;
            const char* TextTitle;
            int ListTop;
            bool NameBox;
            bool Export;
            QColor Back;
        };
        const Case cases[] = {
            {1, " Open song", " Select a song and click OK to open", "", 56, false, false,
             QColor(255, 255, 192)},
            {2, " Save song", " List of available songs", " Check the song name and Click OK to save", 44,
             true, true, QColor(255, 0, 0)},
            {3, " New song", " List of available songs", " Type the song name here and click OK", 44, true,
             false, QColor(255, 255, 255)},
        };
        for (const Case& c : cases) {
            Open(c.Mode);
            QCOMPARE(window->windowTitle(), QString(c.Caption));
            QCOMPARE(window->ListTitleLbl->text(), QString(c.ListTitle));
            // The visible titles begin with a blank; the names given to screen readers must not.
            QCOMPARE(window->ListTitleLbl->accessibleName(), QString(c.ListTitle).trimmed());
            // The open mode has no title over a name box, so there is nothing to compare for it.
            if (c.NameBox) QCOMPARE(window->TextTitleLbl->accessibleName(), QString(c.TextTitle).trimmed());
            QCOMPARE(window->SngNmLst->y(), c.ListTop);
            QCOMPARE(window->SongNameTxt->isVisible(), c.NameBox);
            QCOMPARE(window->TextTitleLbl->isVisible(), c.NameBox);
            // Asks whether the button would show once its window does, which does not depend on
            // the state of the window itself.
            QCOMPARE(window->SavWavBtn->isVisibleTo(window.get()), c.Export);
            QCOMPARE(window->palette().color(QPalette::Window), c.Back);
        }
    }

    void emptyLibraryRefusesEveryCommandThatNeedsASong() {
        Open(1);
        QCOMPARE(Rows(window->SngNmLst), QStringList{"No song found"});
        // The second OK button and the copy, rename and delete buttons belong to the advanced
        // layout, so it is switched on before they are clicked.
        window->SetAdvancedMode(1);
        // The notice is a row like any other and can be clicked, but it must not count as a song
        // for the commands below.
        QVERIFY(ClickRow(window->SngNmLst, "No song found"));
        const std::pair<QPushButton*, const char*> refusals[] = {
            {window->OkBtn, "Song not selected"},
            {window->Ok2Btn, "Song not selected"},
            {window->CopyBtn, "Select a song to copy"},
            {window->RenameBtn, "Select a song to rename"},
            {window->DeleteBtn, "Select a song to delete"}};
        for (const auto& [button, message] : refusals) {
            dialogs->ExpectMsgBox(message);
            Click(button);
            QVERIFY(window->isVisible());
            QVERIFY(!window->OKClicked);
            // The hint line must be empty again after a refusal, not left with the text of the
            // button.
            QCOMPARE(hint, QString());
        }
        Open(2);
        // In the save mode an empty library is nothing to complain about, so the list holds a
        // blank row and not the notice.
        QCOMPARE(Rows(window->SngNmLst), QStringList{" "});
    }

    void openModeHandsBackTheClickedSong() {
        PutSong("b");
        PutSong("A");
        PutSong("c.d");
        folder->Write("Zubi/Songs/notes.txt", "");
        Open(1);
        // Only the song extension is cut off, so "c.d" keeps its dot, and notes.txt is not listed.
        QCOMPARE(Rows(window->SngNmLst), (QStringList{"A", "b", "c.d"}));
        QVERIFY(ClickRow(window->SngNmLst, "b"));
        Click(window->OkBtn);
        QVERIFY(window->isHidden());
        QVERIFY(window->OKClicked);
        QCOMPARE(window->NameSelected, std::string("b"));
    }

    // Enter presses OK: from the name box when a name is typed, from the list when a song is picked.
    void enterPressesOk() {
        PutSong("b");
        struct Case {
            int32_t Mode;
            Qt::Key Key;
            const char* Chosen;
        };
        for (const Case& c : {Case{SongSelFrm::MODE_NEW, Qt::Key_Return, "Fresh"},
                              Case{SongSelFrm::MODE_SAVE, Qt::Key_Enter, "Fresh"},
                              Case{SongSelFrm::MODE_OPEN, Qt::Key_Return, "b"}}) {
            Open(c.Mode);
            // The key must come from the control a user would be in: the name box after typing, or
            // the list in the open mode, which shows no name box.
            QWidget* focus = window->SongNameTxt;
            if (c.Mode == SongSelFrm::MODE_OPEN) {
                QVERIFY(ClickRow(window->SngNmLst, "b"));
                focus = window->SngNmLst;
            } else {
                Retype(window->SongNameTxt, "Fresh");
            }
            QVERIFY(PressKeyOn(focus, c.Key));
            QVERIFY(window->isHidden());
            QVERIFY(window->OKClicked);
            QCOMPARE(window->NameSelected, std::string(c.Chosen));
        }
    }

    // Only the open mode takes its answer from the list; a row that is no song chooses nothing.
    void doubleClickOnASongChoosesItWhenOpening() {
        PutSong("b");
        struct Case {
            int32_t Mode;
            const char* Row;
            bool Accepted;
        };
        for (const Case& c : {Case{SongSelFrm::MODE_OPEN, "b", true}, Case{SongSelFrm::MODE_SAVE, "b", false},
                              Case{SongSelFrm::MODE_NEW, "b", false}}) {
            Open(c.Mode);
            // Fills the name box in every mode. In the open mode the row must win over this text,
            // and in the other two a double click must not accept it, although a valid name is
            // there.
            Retype(window->SongNameTxt, "Typed");
            QVERIFY(DoubleClickRow(window->SngNmLst, c.Row));
            QCOMPARE(window->OKClicked, c.Accepted);
            QCOMPARE(window->isHidden(), c.Accepted);
            if (c.Accepted) QCOMPARE(window->NameSelected, std::string(c.Row));
        }
        // With its only song removed, the next window lists the notice row, and a double click on
        // that must leave the window open.
        std::filesystem::remove(SongFolder + "b.QvSng");
        Open(SongSelFrm::MODE_OPEN);
        QVERIFY(DoubleClickRow(window->SngNmLst, "No song found"));
        QVERIFY(window->isVisible());
        QVERIFY(!window->OKClicked);
    }

    // The song's own name (in any case) is saved over at once; another song's name asks first.
    void saveModeAsksBeforeReplacingAnotherSong() {
        PutSong("Mine");
        PutSong("Other");
        SongFileName = "Mine";
        struct Case {
            const char* Typed;
            bool Asked;
            // The answer is used only when a question is expected; the 0 in the other cases has no
            // effect.
            int Answer;
            bool Accepted;
        };
        const Case cases[] = {
            {"mINE", false, 0, true},
            {"Other", true, services::ANSWER_NO, false},
            {"OTHER", true, services::ANSWER_YES, true},
            {"Fresh", false, 0, true},
        };
        for (const Case& c : cases) {
            Open(2);
            Retype(window->SongNameTxt, c.Typed);
            // An overwrite question is scripted only for another song's name. For "mINE" and
            // "Fresh" the click must go through without one.
            if (c.Asked) {
                dialogs->ExpectMsgBox(OverwriteQuestion(c.Typed), "", c.Answer,
                                      services::MsgDefault::Button2);
            }
            Click(window->OkBtn);
            QCOMPARE(window->OKClicked, c.Accepted);
            QCOMPARE(window->isVisible(), !c.Accepted);
            // The caller gets the name as typed: "OTHER" stays in capitals although the existing
            // file is "Other".
            if (c.Accepted) QCOMPARE(window->NameSelected, std::string(c.Typed));
            QCOMPARE(hint, QString());
        }
    }

    // In the save mode the song's own name passes at once. A new song would replace the old one
    // under that name, so the same name has to be asked about here, and No keeps the window
    // unaccepted.
    void newModeAsksAlsoForTheSongsOwnName() {
        PutSong("Mine");
        SongFileName = "Mine";
        Open(3);
        Retype(window->SongNameTxt, "mine");
        dialogs->ExpectMsgBox(OverwriteQuestion("mine"), "", services::ANSWER_NO,
                              services::MsgDefault::Button2);
        Click(window->OkBtn);
        QVERIFY(!window->OKClicked);
    }

    void blankNamesAreRefusedAndLeadingBlanksKept() {
        for (int32_t mode : {2, 3}) {
            Open(mode);
            Retype(window->SongNameTxt, "   ");
            dialogs->ExpectMsgBox("Please enter a song name");
            Click(window->OkBtn);
            QVERIFY(!window->OKClicked);
            // The same window goes on after the refusal. A name that begins with a blank is
            // allowed and handed back with the blank, since only names made of nothing but blanks
            // are refused.
            Retype(window->SongNameTxt, " tune");
            Click(window->OkBtn);
            QCOMPARE(window->NameSelected, std::string(" tune"));
        }
    }

    // The box corrects names while they are being entered, one character for one, so the length
    // stays the same: "../up" becomes "___up", with two dots and a slash turned into three
    // underscores.
    void typedNamesBecomeFileNames() {
        Open(2);
        Retype(window->SongNameTxt, "a.b");
        QCOMPARE(window->SongNameTxt->text(), QString("a_b"));
        Retype(window->SongNameTxt, "xy");
        window->SongNameTxt->setCursorPosition(1);
        QTest::keyClicks(window->SongNameTxt, "/");
        QCOMPARE(window->SongNameTxt->text(), QString("x_y"));
        // The slash typed after the x becomes an underscore and the cursor stands behind it at 2.
        // Had the correction put the cursor at the end, it would be at 3, and typing in the middle
        // of a name would jump.
        QCOMPARE(window->SongNameTxt->cursorPosition(), 2);
        // Text put there by the program goes through the same filter.
        window->SongNameTxt->setText("../up");
        QCOMPARE(window->SongNameTxt->text(), QString("___up"));
    }

    // A click in the list only shows what exists. If it changed the name box, a typed name would
    // be lost and the next OK could aim at another song.
    void clickingAListedSongDoesNotFillTheNameBox() {
        PutSong("Other");
        Open(2);
        Retype(window->SongNameTxt, "Mine");
        QVERIFY(ClickRow(window->SngNmLst, "Other"));
        QCOMPARE(window->SongNameTxt->text(), QString("Mine"));
    }

    // The copy takes the first number that is free in any letter case: abc1 exists, ABC2 blocks
    // abc2, so the result is abc3.
    void copyMakesTheNextFreeNumberedName() {
        PutSong("abc", "abc song");
        PutSong("abc1");
        PutSong("ABC2");
        Open(1);
        window->SetAdvancedMode(1);
        QVERIFY(ClickRow(window->SngNmLst, "abc"));
        Click(window->CopyBtn);
        QCOMPARE(ReadSong("abc3"), std::string("abc song"));
        // The list is sorted without regard to case. In plain byte order ABC2 would come before
        // abc.
        QCOMPARE(Rows(window->SngNmLst), (QStringList{"abc", "abc1", "ABC2", "abc3"}));
    }

    void renameRefusesTakenNamesAndCleansTyping() {
        PutSong("abc", "abc song");
        PutSong("Other", "other song");
        Open(1);
        window->SetAdvancedMode(1);
        struct Case {
            const char* Answer;
            const char* Refused;  // the name in "Rename Failed", nullptr when renamed
        };
        // Covers the song's own name in other letter case, another song's name, and an empty
        // answer, which ends the rename without a message. In all three cases both files must stay
        // as they were.
        for (const Case& c : {Case{"ABC", "ABC"}, Case{"other", "other"}, Case{"", nullptr}}) {
            // The row is picked again in each round, so the command does not depend on a selection
            // left from the round before.
            QVERIFY(ClickRow(window->SngNmLst, "abc"));
            dialogs->ExpectInputBox("Enter the new name", c.Answer);
            if (c.Refused != nullptr) {
                dialogs->ExpectMsgBox(
                    std::string("Rename Failed\r\nA song with this name already exists\r\n") + c.Refused);
            }
            Click(window->RenameBtn);
            QCOMPARE(ReadSong("abc"), std::string("abc song"));
            QCOMPARE(ReadSong("Other"), std::string("other song"));
        }
        QVERIFY(ClickRow(window->SngNmLst, "abc"));
        // The new name is cleaned like a typed one: "?" becomes "_", and the file keeps its
        // content under x_y.
        dialogs->ExpectInputBox("Enter the new name", "x?y");
        Click(window->RenameBtn);
        QVERIFY(!SongOnDisk("abc"));
        QCOMPARE(ReadSong("x_y"), std::string("abc song"));
        QCOMPARE(Rows(window->SngNmLst), (QStringList{"Other", "x_y"}));
    }

    void deleteAsksFirstAndLeavesTheOpenSongAlone() {
        PutSong("abc");
        SongFileName = "abc";
        CurrentSong.Title = "abc";
        Open(1);
        window->SetAdvancedMode(1);
        // No comes first and must leave the file in place; otherwise there would be nothing for
        // the second round to delete.
        for (int answer : {services::ANSWER_NO, services::ANSWER_YES}) {
            QVERIFY(ClickRow(window->SngNmLst, "abc"));
            dialogs->ExpectMsgBox("Do you want to delete this song?\r\nabc", "", answer,
                                  services::MsgDefault::Button2);
            Click(window->DeleteBtn);
            QCOMPARE(SongOnDisk("abc"), answer == services::ANSWER_NO);
            QCOMPARE(hint, QString());
        }
        QCOMPARE(Rows(window->SngNmLst), QStringList{"No song found"});
        // Deleting the file of the song being edited does not touch the song in memory or its file
        // name, so the work in the composer is not lost.
        QCOMPARE(SongFileName, std::string("abc"));
        QCOMPARE(CurrentSong.Title, std::string("abc"));
    }

    // Files copied from elsewhere may spell the extension in other letter case: every command works on
    // the file that is listed.
    void commandsActOnTheListedFileWhateverTheCaseOfItsExtension() {
        // Each file contains its own name, so the content read later tells which file a command
        // really worked on.
        for (const char* file : {"copied.qvsng", "moved.QVSNG", "gone.QvSNG"})
            folder->Write(std::string("Zubi/Songs/") + file, file);
        Open(1);
        window->SetAdvancedMode(1);
        QVERIFY(ClickRow(window->SngNmLst, "copied"));
        Click(window->CopyBtn);
        // ReadSong looks for the extension spelled ".QvSng", so the copy has been given the usual
        // spelling whatever the source had. The same goes for the renamed file below.
        QCOMPARE(ReadSong("copied1"), std::string("copied.qvsng"));
        QVERIFY(ClickRow(window->SngNmLst, "moved"));
        dialogs->ExpectInputBox("Enter the new name", "renamed");
        Click(window->RenameBtn);
        QCOMPARE(ReadSong("renamed"), std::string("moved.QVSNG"));
        QVERIFY(ClickRow(window->SngNmLst, "gone"));
        dialogs->ExpectMsgBox("Do you want to delete this song?\r\ngone", "", services::ANSWER_YES,
                              services::MsgDefault::Button2);
        Click(window->DeleteBtn);
        QCOMPARE(Rows(window->SngNmLst), (QStringList{"copied", "copied1", "renamed"}));
        // Exactly copied.qvsng, copied1.QvSng and renamed.QvSng remain. A rename or delete that
        // missed the real file because of its spelling would leave a fourth.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(SongFolder), {}), 3);
        QVERIFY(ClickRow(window->SngNmLst, "copied"));
        Click(window->OkBtn);
        QCOMPARE(window->NameSelected, std::string("copied"));
        // NameSelected is without the extension, so the spelling on disk can only be learned from
        // FileSelected; a path put together from the name would not find this file.
        QCOMPARE(window->FileSelected, SongFolder + "copied.qvsng");
    }

    // Another composer may save into the same folder while the window is open.
    void aSongSavedAfterTheListingIsAskedAboutToo() {
        Open(2);
        // The list was filled before this file existed. The question can come only if OK looks at
        // the disk again and does not rely on the rows shown.
        PutSong("Late");
        Retype(window->SongNameTxt, "late");
        dialogs->ExpectMsgBox(OverwriteQuestion("late"), "", services::ANSWER_NO,
                              services::MsgDefault::Button2);
        Click(window->OkBtn);
        QVERIFY(!window->OKClicked);
    }

    void theChosenLayoutComesBack() {
        // Makes sure that no layout is stored yet, so the window below shows its default one.
        QCOMPARE(ReadSetting("SongSelectWindow", "Advanced", "none"), std::string("none"));
        Open(1);
        // In the simple layout the advanced buttons lie outside the window area, so their position
        // is tested here and not their visibility.
        QVERIFY(!window->CopyBtn->geometry().intersects(window->rect()));
        QVERIFY(window->AdvBtn[1]->isVisible());
        Click(window->AdvBtn[1]);
        QCOMPARE(window->AdvancedMode, 1);
        QVERIFY(window->rect().contains(window->CopyBtn->geometry()));
        QVERIFY(window->AdvBtn[0]->isVisible());
        QVERIFY(!window->AdvBtn[1]->isVisible());
        // The setting is read after the window is gone, and the next window then has to pick it
        // up. That one is in the save mode, so all modes share a single setting.
        window.reset();
        QCOMPARE(ReadSetting("SongSelectWindow", "Advanced", ""), std::string("1"));
        Open(2);
        QCOMPARE(window->AdvancedMode, 1);
        Click(window->AdvBtn[0]);
        window.reset();
        QCOMPARE(ReadSetting("SongSelectWindow", "Advanced", ""), std::string("0"));
    }

    void cancelAndTheCloseBoxHandBackNothing() {
        PutSong("abc");
        Open(1);
        QVERIFY(ClickRow(window->SngNmLst, "abc"));
        // Stands for a text left by an earlier pointer move, which Cancel has to clear.
        hint = "old";
        Click(window->CancelBtn);
        QVERIFY(window->isHidden());
        QVERIFY(!window->OKClicked);
        QCOMPARE(hint, QString());
        window->show();
        window->close();
        QVERIFY(!window->OKClicked);
        // A row was clicked before, so an empty name proves that the selection is handed over only
        // by OK.
        QVERIFY(window->NameSelected.empty());
    }

    void hintsFollowTheMode() {
        struct Case {
            int32_t Mode;
            const char* Ok;
            const char* List;
        };
        const Case cases[] = {
            {1, "Click Ok to open the selected song", "Click on a song name to select"},
            {2, "Click Ok to save the song to the name entered", "List of available songs"},
            {3, "Click Ok to create a new song with the name entered", "List of available songs"},
        };
        for (const Case& c : cases) {
            Open(c.Mode);
            window->SetAdvancedMode(1);
            // Built inside the loop because Open makes a new window, and with it new controls, for
            // each mode.
            const std::pair<QWidget*, QString> moves[] = {
                {window->OkBtn, c.Ok},
                {window->SngNmLst->viewport(), c.List},
                {window->AdvBtn[0], "Make is simple button, Click on it"},
                {window->Ok2Btn, "Second ok button"},
                {window->Cancel2Btn, "Second cancel button"},
                {window->CopyBtn,
                 "Copy button, select a song and use this button to copy it to make one more"},
                {window->RenameBtn, "Rename button, select a song and use this button to change it's name"},
                {window->DeleteBtn, "Delete button, select a song and use this button to delete it"},
                {window->HelpBtn, "Help button, click on it to see help"},
                {window->SongNameTxt, "Type your song name here"},
                {window->CancelBtn, ""},
                {window->ListTitleLbl, ""},
            };
            for (const auto& [control, text] : moves) {
                hint = "previous";
                MovePointerOver(control, {2, 2});
                QCOMPARE(hint, text);
            }
        }
        // The button to the advanced layout shows only in the simple one, so it could not be in
        // the table above, which was tested in the advanced layout.
        window->SetAdvancedMode(0);
        hint = "previous";
        MovePointerOver(window->AdvBtn[1], {2, 2});
        QCOMPARE(hint, QString("Advanced button, use it if you are expert"));
    }

    // Asks for help twice in each mode, by the button and by F1, and both must give the same
    // topic: 520 for open, 530 for save and 510 for new.
    void helpShowsTheTopicOfTheMode() {
        RecordingHelp help;
        HelpFile = folder->Path() + "/help/";
        for (int32_t mode : {1, 2, 3}) {
            Open(mode);
            window->SetAdvancedMode(1);
            window->activateWindow();
            // Keyboard focus needs an active window, and activation arrives with a delay, so the
            // test waits for it before using focus and keys.
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            Click(window->HelpBtn);
            QCOMPARE(window->focusWidget(), static_cast<QWidget*>(window->HelpBtn));
            // Moves the focus off the help button, so F1 is shown to work from another control
            // too.
            window->SngNmLst->setFocus();
            QTest::keyClick(window->SngNmLst, Qt::Key_F1);
        }
        QCOMPARE(help.Topics, (std::vector<int32_t>{520, 520, 530, 530, 510, 510}));
    }

    void exportButtonAsksForAWaveFile() {
        Open(2);
        window->SetAdvancedMode(1);
        // The scripted file dialog returns an empty result, after which the window must stay open
        // and the hint must be cleared.
        dialogs->ExpectFileDialog("Please select a .wav file to save", services::FileDialogResult{});
        hint = "previous";
        Click(window->SavWavBtn);
        QCOMPARE(hint, QString());
        QVERIFY(window->isVisible());
    }

    void everyControlIsNamedForScreenReaders() {
        Open(2);
        // Only direct children are checked, since inner parts such as the viewport of the list
        // belong to their control. The class name in the failure message helps to find a control
        // that has no name.
        for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
        }
    }
};

QTEST_MAIN(SongSelFrmTest)
#include "SongSelFrmTest.moc"
