/*
 * Drives the dialog for a song's title and author the way a user would, with typing, clicks, keys
 * and pointer moves, and reads the result from OKClicked and the two text boxes. Qt calls init and
 * cleanup around each test slot, and the fixture supplies a temporary song library and a script of
 * expected message boxes. The rule tested most is which titles are free: names are compared with
 * the song files on disk without regard to letter case, and the file named in SongFileName counts
 * as the song's own.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "NamedControls.h"
#include "PointerMoves.h"
#include "SongDialogFixture.h"
#include "WidgetInput.h"
#include "kit/ImageBox.h"
#include "kit/SkinLabel.h"
#include "songs/EnterTitleFrm.h"

// QObject has to be the first base class for Qt's meta-object tool. The fixture base is private,
// so its helpers are used only inside this class.
class EnterTitleFrmTest : public QObject, SongDialogFixture {
    Q_OBJECT

    std::unique_ptr<EnterTitleFrm> dialog;

    // Prepares the dialog as its caller would, filling the boxes and clearing OKClicked before it
    // is shown. A second call replaces the earlier dialog, so control pointers must be fetched
    // again.
    void Open(const QString& title, const QString& author) {
        dialog = std::make_unique<EnterTitleFrm>();
        dialog->NameTxt->setText(title);
        dialog->CreatedTxt->setText(author);
        dialog->OKClicked = false;
        dialog->show();
    }

private slots:
    void init() {
        SetUp();
        PutSong("Taken");
        PutSong("Mine");
        // Comes after SetUp, which resets the song globals. From here "Mine" is the song being
        // edited and "Taken" belongs to another one.
        SongFileName = "Mine";
    }

    void cleanup() {
        // The dialog goes first because TearDown removes the hint target and the folders that a
        // living dialog may still use.
        dialog.reset();
        TearDown();
    }

    void namesItsControlsAndHasATitle() {
        Open("Mine", "Me");
        QVERIFY2(ui::UnnamedWidgets(*dialog).empty(), qPrintable(UnnamedControls(*dialog)));
    }

    void acceptsFreeNamesAndTheSongsOwnName() {
        struct Case {
            const char* Title;
            const char* Author;
        };
        // The own name unchanged, in other case, a free name, and an empty author.
        for (const Case& c : {Case{"Mine", "Someone else"}, Case{"MINE", "Me"}, Case{"Fresh", ""}}) {
            Open("Mine", "Me");
            Retype(dialog->NameTxt, c.Title);
            Retype(dialog->CreatedTxt, c.Author);
            QTest::mouseClick(dialog->OkBtn, Qt::LeftButton);
            QVERIFY2(dialog->OKClicked, c.Title);
            QVERIFY(dialog->isHidden());
            QCOMPARE(dialog->NameTxt->text(), QString(c.Title));
            QCOMPARE(dialog->CreatedTxt->text(), QString(c.Author));
        }
    }

    // Enter presses OK from either box; on a button with the focus it presses that button.
    void enterPressesOkOrTheFocusedButton() {
        struct Case {
            const char* Name;
            // A function and not a pointer, because Open makes a new dialog for each case and the
            // control exists only afterwards.
            std::function<QWidget*(EnterTitleFrm*)> Focus;
            Qt::Key Key;
            bool Accepted;
        };
        const Case cases[] = {
            {"title box, Return", [](EnterTitleFrm* d) { return d->NameTxt; }, Qt::Key_Return, true},
            {"author box, Enter", [](EnterTitleFrm* d) { return d->CreatedTxt; }, Qt::Key_Enter, true},
            {"Cancel button", [](EnterTitleFrm* d) { return d->CancelBtn; }, Qt::Key_Return, false},
        };
        for (const Case& c : cases) {
            Open("Mine", "Me");
            Retype(dialog->NameTxt, "Fresh");
            QVERIFY2(PressKeyOn(c.Focus(dialog.get()), c.Key), c.Name);
            QVERIFY2(dialog->isHidden(), c.Name);
            // OK and Cancel both hide the dialog, so only OKClicked tells which button the key
            // pressed.
            QCOMPARE(dialog->OKClicked, c.Accepted);
            QCOMPARE(dialog->NameTxt->text(), QString("Fresh"));
        }
    }

    void refusesBlankTitles() {
        Open("Mine", "Me");
        Retype(dialog->NameTxt, "   ");
        // The expectation has to stand before the click, since the box is answered while the click
        // is being handled.
        dialogs->ExpectMsgBox("Please enter a song name");
        QTest::mouseClick(dialog->OkBtn, Qt::LeftButton);
        QVERIFY(!dialog->OKClicked);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->NameTxt->text(), QString("   "));
    }

    // Another song's file, in any letter case: OK lets the child type again, Cancel gives up.
    void anotherSongsNameAsksForAnother() {
        Open("Mine", "Me");
        Retype(dialog->NameTxt, "taken");
        // The file is called "Taken"; the message shows the name as it was typed.
        dialogs->ExpectMsgBox("A song with this name already exists\r\ntaken\r\nPlease type another name", "",
                              services::ANSWER_OK);
        QTest::mouseClick(dialog->OkBtn, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->OKClicked);
        dialogs->ExpectMsgBox("A song with this name already exists\r\ntaken\r\nPlease type another name", "",
                              services::ANSWER_CANCEL);
        QTest::mouseClick(dialog->OkBtn, Qt::LeftButton);
        QVERIFY(dialog->isHidden());
        QVERIFY(!dialog->OKClicked);
    }

    void aNeverSavedSongMayNotTakeAnExistingName() {
        // Without a file name there is no song of its own to except, so even "Mine" counts as
        // taken.
        SongFileName = "";
        Open("New song", "Me");
        Retype(dialog->NameTxt, "Mine");
        dialogs->ExpectMsgBox("A song with this name already exists\r\nMine\r\nPlease type another name", "",
                              services::ANSWER_CANCEL);
        QTest::mouseClick(dialog->OkBtn, Qt::LeftButton);
        QVERIFY(!dialog->OKClicked);
    }

    void titlesBecomeFileNamesAuthorsStayAsTyped() {
        Open("Mine", "Me");
        // The title box replaces characters that a file name should not have, here ":" by "_",
        // while the author is never used as a file name and keeps them.
        Retype(dialog->NameTxt, "a:b");
        QCOMPARE(dialog->NameTxt->text(), QString("a_b"));
        Retype(dialog->CreatedTxt, "a:b");
        QCOMPARE(dialog->CreatedTxt->text(), QString("a:b"));
    }

    void cancelAndCloseBoxAcceptNothing() {
        Open("Mine", "Me");
        QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
        QVERIFY(dialog->isHidden());
        // The same dialog is shown again to try the close box; OKClicked must still be false after
        // both ways out.
        dialog->show();
        dialog->close();
        QVERIFY(!dialog->OKClicked);
    }

    void hintsOfTheBoxes() {
        Open("Mine", "Me");
        const std::pair<QWidget*, QString> moves[] = {
            {dialog->NameTxt, "You can change the name of this song here"},
            {dialog->CreatedTxt, "You can type your name here"},
            {dialog->Label1[0], ""},
            {dialog->BackImg[1], ""},
        };
        for (const auto& [control, text] : moves) {
            // A value that no control gives, so an expected empty text proves that the move
            // cleared the hint.
            hint = "previous";
            MovePointerOver(control, {2, 2});
            QCOMPARE(hint, text);
        }
        QCOMPARE(dialog->windowTitle(), QString(" Enter Title"));
    }
};

// Supplies main with a Qt application. The include below brings in the generated code that a
// Q_OBJECT class defined in a source file needs.
QTEST_MAIN(EnterTitleFrmTest)
#include "EnterTitleFrmTest.moc"
