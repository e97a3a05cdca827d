/*
 * Runs the uninstaller from its argument words to its exit code and checks what it asked, ran and
 * deleted. Run builds an argv and calls RunUninstaller, whose questions go first to ToolkitWatch
 * and from there to the scripted dialogs. The watch notes the toolkit's state at each question
 * and, after a Yes, queues the press of Continue that lets the run reach its end. The setup
 * program is a real shell script that writes down the words it was given, so the test can compare
 * them with the command.
 */
#include <QApplication>
#include <QProxyStyle>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>

#include "ChildEndsIgnored.h"
#include "DialogFixture.h"
#include "ServiceStandIns.h"
#include "uninstaller/FeedBackFrm.h"
#include "uninstaller/UninstMod.h"
#include "uninstaller/UninstProgram.h"

namespace fs = std::filesystem;

namespace {

const std::string COMPOSER = "Quorvel Zubi Composer";
const std::string TITLE = "Uninstall " + COMPOSER;
// Words of the setup command that the toolkit would read as its own options.
const QStringList TOOLKIT_OPTIONS{"-platform", "bogus", "-reverse", "-style", "windows"};

// The toolkit's state while a question is shown.
struct Toolkit {
    QString Platform;
    bool RightToLeft = false;
    QString Style;
};

// Notes how the toolkit was set up at each question and hands it on to the script; once the uninstall is
// confirmed, goes on with it from the feedback window as a user would.
class ToolkitWatch : public services::DialogService {
public:
    explicit ToolkitWatch(services::DialogService& script) : script(script) {}

    std::vector<Toolkit> Seen;

    int MsgBox(const std::string& text, services::MsgButtons buttons, services::MsgIcon icon,
               const services::MsgTitle& title, services::MsgDefault defaultButton) override {
        // When the application style is a proxy, the name that matters is that of the style
        // beneath it, so that one is noted.
        const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
        Seen.push_back({QGuiApplication::platformName(), QGuiApplication::isRightToLeft(),
                        style != nullptr ? style->baseStyle()->name() : QApplication::style()->name()});
        const int answer = script.MsgBox(text, buttons, icon, title, defaultButton);
        // The feedback window's handler can't be called from inside the question, whose caller
        // still waits for the answer. A timer of 0 ms runs it once control is back in the event
        // loop.
        if (answer == services::ANSWER_YES) QTimer::singleShot(0, [] { FeedBack().ContinueBtn_Click(); });
        return answer;
    }
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override {
        return script.InputBox(prompt, title, defaultText);
    }
    services::FileDialogResult FileDialog(const services::FileDialogRequest& request) override {
        return script.FileDialog(request);
    }

private:
    services::DialogService& script;
    DialogsStandIn standIn{this};
};

}  // namespace

// The whole program as its main runs it, started by a caller as the uninstall entry would start it.
class UninstProgramTest : public QObject, DialogFixture {
    Q_OBJECT

    std::unique_ptr<ToolkitWatch> watch;

    // The exit code of the program started with the command.
    int Run(const std::vector<std::string>& command) const {
        std::vector<std::string> words{folder->File("QvUninst")};
        words.insert(words.end(), command.begin(), command.end());
        // The pointers lead into the strings of words, so words must not change after this loop
        // and must outlive the call. The closing null is not counted in the size passed on, as for
        // any argv.
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        return RunUninstaller(static_cast<int>(words.size()), argv.data());
    }

private slots:
    void init() {
        StartScript();
        watch = std::make_unique<ToolkitWatch>(*dialogs);
        folder->Write("QuorvelZubiComposer", "composer");
        folder->Write("QuorvelZubiComposer.ini", "[General]\r\n");
    }

    void cleanup() {
        // The watch holds a reference to the scripted dialogs and is installed over them, so it
        // goes before the script is finished.
        watch.reset();
        FinishScript();
    }

    void exitCodeTellsHowTheUninstallEnded_data() {
        QTest::addColumn<QString>("setupEnd");
        QTest::addColumn<bool>("childEndsIgnored");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("lastMessage");
        QTest::addColumn<int>("status");
        const int yes = services::ANSWER_YES;
        QTest::newRow("completed") << "exit 0" << false << yes
                                   << QString::fromStdString(COMPOSER + " UnInstall Completed")
                                   << UNINSTALL_COMPLETED;
        // The %1 becomes the setup program's full path in the test, since the test folder isn't
        // known yet when the rows are made.
        const QString failed = "Part of the uninstall routine failed.\r\n%1 ended with exit status 3";
        QTest::newRow("failed") << "exit 3" << false << yes << failed << UNINSTALL_FAILED;
        // Started by a parent that ignores SIGCHLD, and so has us ignore it too.
        QTest::newRow("failed, started by a parent ignoring child ends")
            << "exit 3" << true << yes << failed << UNINSTALL_FAILED;
        QTest::newRow("said No") << "exit 0" << false << int(services::ANSWER_NO) << "" << UNINSTALL_NOT_DONE;
    }

    void exitCodeTellsHowTheUninstallEnded() {
        QFETCH(QString, setupEnd);
        QFETCH(bool, childEndsIgnored);
        QFETCH(int, answer);
        QFETCH(QString, lastMessage);
        QFETCH(int, status);
        // The script writes each argument on a line of its own to the file words, then ends as the
        // row says. A word split or joined on the way would change the number of lines.
        folder->Write("St6unst.exe", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + folder->File("words") + "'\n" +
                                         setupEnd.toStdString() + "\n");
        fs::permissions(folder->File("St6unst.exe"), fs::perms::owner_all);
        const std::string setup = folder->File("St6unst.exe");
        dialogs->ExpectMsgBox("Do you wish to Uninstall " + COMPOSER + "?", TITLE, answer,
                              services::MsgDefault::Button2);
        // The row answered No has no closing message, so a further box there would be an
        // unexpected question.
        if (!lastMessage.isEmpty())
            dialogs->ExpectMsgBox(lastMessage.replace("%1", QString::fromStdString(setup)).toStdString(),
                                  TITLE);
        std::vector<std::string> command{setup, "-n", "ST6UNST.LOG"};
        for (const QString& option : TOOLKIT_OPTIONS) command.push_back(option.toStdString());
        std::optional<ChildEndsIgnored> ignored;
        // Placed in the optional only for the rows that need it, and in force until the test
        // function ends.
        if (childEndsIgnored) ignored.emplace();
        QCOMPARE(Run(command), status);
        // The settings file doubles as the sign of whether data was deleted: it goes after a Yes,
        // even when the setup program then fails, and stays after a No.
        QCOMPARE(fs::exists(folder->File("QuorvelZubiComposer.ini")), answer != services::ANSWER_YES);
        if (answer == services::ANSWER_YES)
            QCOMPARE(folder->Read("words"),
                     "-n\nST6UNST.LOG\n" + TOOLKIT_OPTIONS.join('\n').toStdString() + "\n");
        // The options were the setup command's: the toolkit kept its own platform, direction and style.
        QVERIFY(!watch->Seen.empty());
        // Had the toolkit taken the words, -reverse would show as right to left and -style windows
        // as the style's name.
        for (const Toolkit& seen : watch->Seen) {
            QCOMPARE(seen.Platform, QString("offscreen"));
            QVERIFY(!seen.RightToLeft);
            QVERIFY2(seen.Style.compare("windows", Qt::CaseInsensitive) != 0, qPrintable(seen.Style));
        }
    }

    void startedByHandExplains() {
        dialogs->ExpectMsgBox("This is uninstall program for the use of control panel's 'Add/Remove program'",
                              TITLE);
        // With no command, argv holds just the program's own name.
        QCOMPARE(Run({}), UNINSTALL_NOT_DONE);
    }
};

// No application object is made for the tests, because each test runs the whole program through
// RunUninstaller.
QTEST_APPLESS_MAIN(UninstProgramTest)
#include "UninstProgramTest.moc"
