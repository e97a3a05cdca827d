/*
 * Drives the About box through real clicks, pointer moves and focus changes, and checks its texts,
 * links, hints and closing. Links end in a recording shell instead of a browser, and hints arrive
 * through the hint target, which stores them in a field the tests compare. Each test gets its own
 * box from init, created after the shell and the hint target that its controls report to.
 */
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "DialogFixture.h"
#include "NamedControls.h"
#include "PointerMoves.h"
#include "RecordingShell.h"
#include "core/Helpers.h"
#include "editor/AboutFrm.h"
#include "kit/SkinLabel.h"

namespace {

struct LinkCase {
    int Index;
    const char* Caption;
    const char* Target;
};

// Index 2 is left out on purpose: the box has no link label under that number, which
// linksOpenTheirTargets confirms.
const LinkCase LINKS[] = {
    {0, "Click here to visit our web site: www.example.com",
     "https://www.example.com/music-software.html#ZubiComposer"},
    {1, "Click here to ask a question", "https://www.example.com/contact.html#ZubiComposer"},
    {3, "Email", "mailto:support@example.com?subject=Quorvel%20Zubi%20Composer%20Question"},
};

}  // namespace

class AboutFrmTest : public QObject, DialogFixture {
    Q_OBJECT

    std::unique_ptr<RecordingShell> shell;
    std::unique_ptr<AboutFrm> box;
    QString hint;

    // Puts in a marker rather than an empty text, so that a control which clears the hint can be
    // told from one that does nothing.
    void ClearHint() { hint = "previous hint"; }

private slots:
    void init() {
        StartScript();
        shell = std::make_unique<RecordingShell>();
        SetHintTarget([this](const std::string& text) { hint = QString::fromStdString(text); });
        box = std::make_unique<AboutFrm>();
        box->show();
    }

    void cleanup() {
        // The box goes first, while the hint target and the shell are still in place. The target
        // captures this fixture, so it is removed before the test ends.
        box.reset();
        SetHintTarget(nullptr);
        shell.reset();
        FinishScript();
    }

    void showsTitleBuildTagAndTexts() {
        QCOMPARE(box->windowTitle(), QString(" About Quorvel Zubi Composer"));
        QCOMPARE(box->AppTitleLbl->text(), QString("Quorvel Zubi Composer"));
        QCOMPARE(box->open_lbl->text(), QString("(Rel1)"));
        QCOMPARE(
            box->AdditionLbl->text(),
            QString("In addition to this we also have other music softwares. Please visit our web site."));
        QVERIFY(!box->ch->toPlainText().isEmpty());
        QVERIFY(box->ch->isReadOnly());
        QVERIFY(box->InfoTxt->toPlainText().contains("support@example.com"));
        QVERIFY(box->isModal());
        // Equal minimum and maximum sizes mean the box cannot be resized.
        QCOMPARE(box->minimumSize(), box->maximumSize());
        // A fixed dialog: window managers honour the missing buttons only with customised hints.
        QCOMPARE(box->windowType(), Qt::Dialog);
        QVERIFY(box->windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(!(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    // Some window managers offer minimise anyway and take the owner along: both come back at once.
    void minimisedBoxComesBackWithItsOwner() {
        QWidget owner;
        owner.show();
        AboutFrm about(&owner);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        owner.setWindowState(Qt::WindowMinimized);
        about.setWindowState(Qt::WindowMinimized);
        // The window state may change back only after further events, so this waits for it; the
        // owner must be back by the same moment.
        QTRY_VERIFY(!about.isMinimized());
        QVERIFY(!owner.isMinimized());
        QVERIFY(about.isVisible());
    }

    void everyControlIsNamed() {
        QVERIFY2(ui::UnnamedWidgets(*box).empty(), qPrintable(UnnamedControls(*box)));
    }

    void linksOpenTheirTargets() {
        std::vector<std::string> expected;
        for (const LinkCase& link : LINKS) {
            SkinLabel* label = box->WebSiteLbl.at(link.Index);
            QCOMPARE(label->text(), QString(link.Caption));
            QVERIFY(label->font().underline());
            QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            expected.push_back(link.Target);
        }
        // Comparing the whole list shows that every click opened one target, in order, with
        // nothing extra.
        QCOMPARE(shell->Opened, expected);
        QCOMPARE(box->WebSiteLbl.count(2), std::size_t{0});
    }

    void failedLinkShowsDescriptionAndBoxStays() {
        shell->Fail = true;
        // The expected message is queued before the click, because the box is shown and answered
        // while the click is still being handled.
        dialogs->ExpectMsgBox(std::string("No program for ") + LINKS[1].Target);
        QTest::mouseClick(box->WebSiteLbl.at(1), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QVERIFY(box->isVisible());
    }

    void hintsOfControls() {
        // The text box is entered through its viewport, the child widget that receives the mouse
        // in a scroll area. Rows with an empty text expect the marker to be wiped, not kept.
        const std::pair<QWidget*, QString> moves[] = {
            {box->InfoTxt->viewport(), "Contact info"},
            {box->open_lbl, "Version"},
            {box->OK, ""},
            {box->Cancel_Btn, ""},
            {box->WebSiteLbl.at(3), ""},
            {box->Frame1, ""},
            {box.get(), ""},
        };
        for (const auto& [control, text] : moves) {
            ClearHint();
            MovePointerOver(control, BarePoint(control));
            QCOMPARE(hint, text);
        }
        ClearHint();
        // For the credits it is a button release, not a move, that is sent to bring up the hint.
        MovePointerOver(box->ch->viewport(), {2, 2}, QEvent::MouseButtonRelease);
        QCOMPARE(hint, QString("Author"));
    }

    void creditsPassFocusOnToOk() {
        box->activateWindow();
        // QApplication reports a focus widget only for an active window, so the activation has to
        // be complete before the focus is checked.
        QVERIFY(QTest::qWaitForWindowActive(box.get()));
        box->ch->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), box->OK);
    }

    void okAndCancelHideAndClearHint() {
        for (QPushButton* button : {box->OK, box->Cancel_Btn}) {
            // The click of the previous pass hid the box, so it is shown again for the second
            // button.
            box->show();
            ClearHint();
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(box->isHidden());
            QCOMPARE(hint, QString());
        }
    }
};

QTEST_MAIN(AboutFrmTest)
#include "AboutFrmTest.moc"
