/*
 * Makes handlers throw, presses buttons the way an assistive tool does and opens links, then
 * checks that the program reports, refuses or passes on each as expected. The tests run under the
 * application object built in main, whose callback supplies the title that error boxes are
 * expected to carry. Error boxes are expected from and recorded by ScriptedDialogs, so an
 * expectation has to be set before the event that fails. Link tests depend on the platform: one
 * needs a real desktop, another the offscreen one.
 */
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <functional>
#include <iterator>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "ModalAnswer.h"
#include "ScriptedDialogs.h"
#include "WidgetInput.h"
#include "kit/GuardedApplication.h"
#include "kit/ModalDialog.h"
#include "kit/PictureButton.h"
#include "kit/Timer.h"
#include "platform/RunTimeError.h"
#include "qtdesktop/QtShell.h"

namespace {

// Shared by main, which hands it to the application, and by the tests, which expect it on each
// error box.
const services::MsgTitle messageTitle(services::NamingTitle::Uninstall, "Test Product");

// A window whose mouse and key handlers fail the first time they run.
class FailingWindow : public QWidget {
public:
    int Presses = 0;
    int Keys = 0;

protected:
    // The count goes up before the throw, so the failing press is counted too: two presses leave
    // 2.
    void mousePressEvent(QMouseEvent*) override {
        if (++Presses == 1) throw std::bad_alloc();
    }
    void keyPressEvent(QKeyEvent*) override {
        if (++Keys == 1) throw RunTimeError(RunTimeError::FILE_ERROR, "Path/File access error");
    }
};

struct EventCase {
    const char* Name;
    // The text expected in the message box: for a RunTimeError its own description, for
    // std::bad_alloc a fixed wording.
    const char* Shown;
    // Makes the event happen once; the handler throws the first time only.
    std::function<void(FailingWindow&)> Raise;
    // Reads how often the handler has run, the run that threw included.
    std::function<int(const FailingWindow&)> Handled;
};

// Stands in for the desktop's handler of some link kinds.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> Caught;

public slots:
    // Has to be a slot, because setUrlHandler finds it by its name at run time.
    void Catch(const QUrl& url) { Caught.push_back(url); }
};

}  // namespace

class EventBoundaryTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ModalAnswers::End(); }

    // Each case raises its event twice: the first must give one message box, the second must reach
    // the handler again and give none.
    void errorInWindowEventIsShownAndProgramGoesOn() {
        int notifications = 0;
        const auto notify = [&notifications](FailingWindow& window) {
            // Queued, so the throw comes out of event delivery and not out of this call; a direct
            // call would throw straight into the test.
            QMetaObject::invokeMethod(
                &window,
                [&notifications] {
                    if (++notifications == 1) throw RunTimeError(RunTimeError::OUT_OF_MEMORY, "Device lost");
                },
                Qt::QueuedConnection);
            // Delivers the queued call before Raise returns, so the count is up to date when it is
            // read.
            QCoreApplication::processEvents();
        };
        const EventCase cases[] = {
            {"mouse", "Out of memory", [](FailingWindow& w) { QTest::mousePress(&w, Qt::LeftButton); },
             [](const FailingWindow& w) { return w.Presses; }},
            {"key", "Path/File access error", [](FailingWindow& w) { QTest::keyPress(&w, Qt::Key_A); },
             [](const FailingWindow& w) { return w.Keys; }},
            {"device notification", "Device lost", notify,
             [&notifications](const FailingWindow&) { return notifications; }},
        };
        for (const EventCase& c : cases) {
            // New for each case, so the recorded messages are those of this case alone.
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(c.Shown, messageTitle.Text());
            FailingWindow window;
            window.show();
            c.Raise(window);
            c.Raise(window);
            QVERIFY2(c.Handled(window) == 2, c.Name);
            QCOMPARE(dialogs.Messages(), std::vector<std::string>{c.Shown});
            QCOMPARE(dialogs.Asked().front().Title, messageTitle.Text());
        }
    }

    // A window under a modal dialog takes no press from an assistive tool, as it takes no click: not then
    // and not once the dialog is gone. The dialog's own buttons, and the windows it owns, take theirs.
    void assistivePressesReachOnlyTheModalDialogAndItsWindows() {
        QWidget window;
        auto* pictureButton = new PictureButton("New", &window);
        auto* answerButton = ui::AnswerButton(&window, "Change", window.font());
        QWidget other;
        auto* otherButton = ui::AnswerButton(&other, "Record", other.font());
        QDialog dialog(&window);
        ui::SetUpModalDialog(dialog, "About");
        auto* okButton = ui::AnswerButton(&dialog, "OK", dialog.font());
        connect(okButton, &QPushButton::clicked, &dialog, &QDialog::accept);
        // Declared after its parent, so it is destroyed first; the other way round the parent
        // would delete an object that lives on the stack.
        QWidget owned(&dialog, Qt::Tool);
        auto* ownedButton = ui::AnswerButton(&owned, "Choose", owned.font());
        const struct {
            const char* Name;
            QAbstractButton* Button;
            bool Taken;
        } cases[] = {
            {"picture button of the window behind", pictureButton, false},
            {"answer button of the window behind", answerButton, false},
            {"button of another window", otherButton, false},
            {"button of a window the dialog owns", ownedButton, true},
        };
        std::map<const QAbstractButton*, int> clicks;
        for (const auto& c : cases) {
            connect(c.Button, &QAbstractButton::clicked, this,
                    [&clicks, button = c.Button] { ++clicks[button]; });
        }
        // Run both under the dialog and after it: a refused press that was merely held back would
        // raise a count from 0 to 1 by the second run.
        const auto check = [&] {
            for (const auto& c : cases) {
                QVERIFY2(clicks[c.Button] == (c.Taken ? 1 : 0), c.Name);
                // A refused press must not leave the button looking pressed either.
                QVERIFY2(!c.Button->isDown(), c.Name);
            }
        };
        window.show();
        other.show();
        // Set up before exec, which does not return until the OK press at the end of this answer
        // accepts the dialog.
        AnswerNextModal<QDialog>([&](QDialog* shown) {
            owned.show();
            for (const auto& c : cases) PressAsAssistiveTool(c.Button);
            // A press lands as a click a moment after it is made.
            QTest::qWait(300);
            check();
            PressAsAssistiveTool(okButton);
            QTRY_VERIFY(!shown->isVisible());
        });
        QCOMPARE(dialog.exec(), int{QDialog::Accepted});
        // Gives a delayed press time to arrive now that nothing blocks the window.
        QTest::qWait(300);
        check();
        // Without the dialog, the window takes the same press.
        PressAsAssistiveTool(pictureButton);
        // From 0 to 1: it was the dialog that kept the earlier press out, not the button itself.
        QTRY_COMPARE(clicks[pictureButton], 1);
    }

    void tickThatThrowsIsShownAndTimerTicksAgain() {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox("Disk full", messageTitle.Text());
        Timer timer;
        timer.SetInterval(1);
        int ticks = 0;
        connect(&timer, &Timer::Tick, this, [&ticks] {
            if (++ticks == 1) throw RunTimeError(RunTimeError::FILE_ERROR, "Disk full");
        });
        timer.SetEnabled(true);
        // The first tick throws, so three ticks mean the timer went on at least twice after the
        // error.
        QTRY_VERIFY(ticks >= 3);
        QCOMPARE(dialogs.Messages(), std::vector<std::string>{"Disk full"});
    }

    // What the desktop is handed: web and mail links as they are, a file path as a file link.
    void targetsReachTheDesktopAsLinks() {
        UrlCatcher catcher;
        for (const char* scheme : {"https", "mailto", "file"}) {
            QDesktopServices::setUrlHandler(scheme, &catcher, "Catch");
        }
        // Escapes already in a link must stay single (%20, not %2520), while the blank in a file
        // path becomes %20.
        const struct {
            const char* Target;
            const char* Url;
        } cases[] = {
            {"https://www.example.com/a.html#Zubi", "https://www.example.com/a.html#Zubi"},
            {"mailto:support@example.com?subject=Quorvel%20Product%20uninstall%20comments&body=Type%20here",
             "mailto:support@example.com?subject=Quorvel%20Product%20uninstall%20comments&body=Type%20here"},
            {"/opt/zubi/Read Me.txt", "file:///opt/zubi/Read%20Me.txt"},
        };
        services::QtShell shell;
        for (const auto& c : cases) shell.Open(c.Target);
        // The handlers refer to the local catcher and would outlast it; a leftover https handler
        // would also take the link that linkNoProgramOpensIsAnError expects to fail.
        for (const char* scheme : {"https", "mailto", "file"}) QDesktopServices::unsetUrlHandler(scheme);
        // Checked first, since a failure returns here and keeps the index below within range.
        QCOMPARE(catcher.Caught.size(), std::size(cases));
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            QCOMPARE(catcher.Caught[i].toString(QUrl::FullyEncoded), QString(cases[i].Url));
        }
    }

    // The desktop's opener is a stand-in that stays until the test lets it go: opening a link must come
    // back while it still runs. Only a desktop platform hands links to the opener.
    void linkOpensWithoutWaitingForTheOpener() {
        if (QGuiApplication::platformName() == "offscreen")
            QSKIP("needs a desktop platform (run under Xvfb)");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile script(folder.filePath("xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The link is written under a temporary name and then moved, so "opened" never appears
        // half written. The wait ends by itself after 600 rounds of 0.1 s, about a minute, even if
        // the test fails before making "release".
        script.write(
            "#!/bin/sh\n"
            "here=$(dirname \"$0\")\n"
            "printf '%s' \"$1\" > \"$here/opened.tmp\" && mv \"$here/opened.tmp\" \"$here/opened\"\n"
            "n=0\n"
            "while [ ! -e \"$here/release\" ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done\n"
            "touch \"$here/ended\"\n");
        // Closed before it is run: the text must be on disk, and Linux refuses to execute a file
        // still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Put in front, so this folder's xdg-open is found before an installed one.
        qputenv("PATH", folder.path().toLocal8Bit() + ":" + qgetenv("PATH"));

        services::QtShell().Open("https://www.example.com/feedback.html");
        QTRY_VERIFY(QFile::exists(folder.filePath("opened")));
        // Had Open waited, the script would have run out its minute and made "ended" before this
        // line.
        QVERIFY2(!QFile::exists(folder.filePath("ended")), "the program waited for the opener");
        QFile opened(folder.filePath("opened"));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll(), QByteArray("https://www.example.com/feedback.html"));
        // Opening for writing creates the empty file that the script polls for.
        QFile(folder.filePath("release")).open(QIODevice::WriteOnly);
        // Waits for the script to finish while its folder still exists, as the folder is deleted
        // when the test returns.
        QTRY_VERIFY(QFile::exists(folder.filePath("ended")));
    }

    void linkNoProgramOpensIsAnError() {
        if (QGuiApplication::platformName() != "offscreen") QSKIP("a desktop platform may open it");
        QVERIFY_THROWS_EXCEPTION(RunTimeError, services::QtShell().Open("https://www.example.com/"));
    }
};

int main(int argc, char* argv[]) {
    GuardedApplication application(argc, argv, [] { return messageTitle; });
    EventBoundaryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EventBoundaryTest.moc"
