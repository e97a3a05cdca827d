/*
 * Drives the uninstaller inside the test process: UninstMain asks for confirmation and opens the
 * feedback window, and that window's buttons then delete the data, run the setup program and set
 * UninstExitCode. Each test lays out files in its own folder, queues the expected message boxes
 * before the step that shows them, and afterwards looks at the files, the exit code and the
 * recorded launches. Doubles replace the shell and the processes, except where a test drops the
 * process double to run real scripts. The uninstaller keeps its state in globals, so init and
 * cleanup both reset it.
 */
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ChildEndsIgnored.h"
#include "DialogFixture.h"
#include "ElfImages.h"
#include "ManualProcesses.h"
#include "NamedControls.h"
#include "PrivateMount.h"
#include "ProgramSearchScope.h"
#include "RecordingShell.h"
#include "kit/SkinLabel.h"
#include "kit/UiUnits.h"
#include "uninstaller/CommandWords.h"
#include "uninstaller/FeedBackFrm.h"
#include "uninstaller/ProductTable.h"
#include "uninstaller/UninstIcon.h"
#include "uninstaller/UninstMod.h"

namespace fs = std::filesystem;

namespace {

// These names are spelled out here instead of taken from the product table, so a changed table
// entry shows up as a failing test.
const std::string COMPOSER = "Quorvel Zubi Composer";
const std::string FALLBACK = "Quorvel Product";
const std::string SETTINGS = "QuorvelZubiComposer.ini";

std::vector<std::string> Words(const QStringList& list) {
    std::vector<std::string> words;
    for (const QString& word : list) words.push_back(word.toStdString());
    return words;
}

// Looks at the name itself and doesn't follow a link. A link whose target is gone still counts as
// existing, which the tests on links depend on when they check that a link was removed. A path
// that can't be looked at counts as absent.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Missing parent folders are made on the way, so a test can name a deep path in one call. The
// content matters only in that it is no program: it has neither a #! line nor an ELF header.
void MakeFile(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "data";
}

}  // namespace

class UninstallerTest : public QObject, DialogFixture {
    Q_OBJECT

    std::unique_ptr<RecordingShell> shell;
    // Records the launches in Started and keeps a clock of its own, so a setup program that runs
    // for minutes costs a test no time.
    std::unique_ptr<ManualProcesses> processes;

    fs::path Program(const std::string& relative = "") const { return fs::path(folder->Path()) / relative; }

    // Queues a box whose Enter key presses the first button, the default of ExpectMsgBox. The
    // title carries the product's name, so a wrongly chosen product fails here too.
    void Expect(const std::string& text, const std::string& product, int answer = services::ANSWER_OK) {
        dialogs->ExpectMsgBox(text, "Uninstall " + product, answer);
    }
    // The question whose Yes deletes everything; Enter answers No.
    void ExpectUninstallQuestion(const std::string& product, int answer) {
        dialogs->ExpectMsgBox("Do you wish to Uninstall " + product + "?", "Uninstall " + product, answer,
                              services::MsgDefault::Button2);
    }

    // The file QuorvelZubiComposer is what makes the composer the product found; without it the
    // fallback row is chosen. The settings file is product data that the uninstall deletes, while
    // the two program files are left to the setup program.
    void InstallComposer() const {
        folder->Write("QuorvelZubiComposer", "composer");
        folder->Write(SETTINGS, "[General]\r\n");
        folder->Write("QvUninst", "uninstaller");
    }

    // A setup uninstaller at a path inside the test folder: a script the system can start. Only that it
    // can be started is looked at; what it does when started is up to the processes double.
    void WriteSetupUninstaller(const std::string& relative = "St6unst.exe",
                               const std::string& interpreter = "/bin/sh") const {
        // The file needs both its #! line and the execute permission to be startable. Naming an
        // interpreter that doesn't exist gives a file that looks runnable but can't be started,
        // which some tests want.
        fs::create_directories(Program(relative).parent_path());
        std::ofstream(Program(relative)) << "#!" << interpreter << "\n";
        fs::permissions(Program(relative), fs::perms::owner_all);
    }

    // The setup uninstaller started once, with the arguments as the uninstaller received them.
    void ExpectSetupRanWith(const std::vector<std::string>& command) const {
        // Compares the whole list, so a second launch fails as surely as a missing one. The first
        // word of the command is the program and the rest are its arguments, in the same order and
        // with no word split or joined.
        QCOMPARE(
            processes->Started,
            (std::vector<ManualProcesses::Launch>{{command.front(), {command.begin() + 1, command.end()}}}));
    }

    std::vector<std::string> SetupCommand() const {
        return {folder->File("St6unst.exe"), "-n", "ST6UNST.LOG"};
    }

    // The folder names are parameters so that a test can vary their case. QvBeats.ini lies
    // directly in the library folder, and the two songs stand for one that comes with the product
    // and one the user made.
    void WriteLibrary(const std::string& zubi, const std::string& beats, const std::string& stars,
                      const std::string& songs) const {
        MakeFile(Program(zubi) / beats / "drum.wav");
        MakeFile(Program(zubi) / beats / "drum.bmp");
        MakeFile(Program(zubi) / stars / "twinkle.QvSta");
        MakeFile(Program(zubi) / songs / "Beautiful Song.QvSng");
        MakeFile(Program(zubi) / songs / "My own song.QvSng");
        MakeFile(Program(zubi) / "QvBeats.ini");
    }

    // Stops at the open feedback window: the Yes has been given but nothing is deleted yet. A test
    // can still change files or queue further answers before it presses Continue.
    void StartConfirmed(const std::string& product) {
        ExpectUninstallQuestion(product, services::ANSWER_YES);
        QVERIFY(UninstMain(SetupCommand()));
        QVERIFY(FeedBack().isVisible());
    }

    // The closing box must be queued before the click, because the whole uninstall runs inside it.
    // When mouseClick returns, the box has been answered, the exit code is set and the window is
    // gone, all without an event loop running here.
    void ContinueToTheEnd(const std::string& product) {
        Expect(product + " UnInstall Completed", product);
        QTest::mouseClick(FeedBack().ContinueBtn, Qt::LeftButton);
        QCOMPARE(UninstExitCode, std::optional<int>(UNINSTALL_COMPLETED));
        QVERIFY(!FeedBackLoaded());
    }

    // The text with %1 the program folder as given, %2 its real path and %3 the folder elsewhere.
    std::string Placed(QString text, const QString& outside) const {
        // The given path and the real one can differ when the temporary folder is reached through
        // a link. Messages name the setup program as it was given but the deleted data by its real
        // path, so the rows need both.
        return text.replace("%1", QString::fromStdString(folder->Path()))
            .replace("%2", QString::fromStdString(fs::canonical(folder->Path()).string()))
            .replace("%3", outside)
            .toStdString();
    }

private slots:
    // Otherwise Qt could end the event loop by itself when the feedback window closes, and
    // windowEndsTheProgram could not tell that from the program ending with its own exit code.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init() {
        StartScript();
        shell = std::make_unique<RecordingShell>();
        processes = std::make_unique<ManualProcesses>();
        ResetUninstaller();
    }

    void cleanup() {
        // Resetting comes first, while the doubles and the scripted dialogs are still in place.
        // The next line then carries out deletions that were put off until the event loop, so that
        // no window of this test lives on into the next one. The doubles go last, in the reverse
        // order of their making.
        ResetUninstaller();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        processes.reset();
        shell.reset();
        FinishScript();
    }

    // The product named in the title and the wording both depend on whether the composer's file is
    // there. A command whose program isn't the setup uninstaller, such as /usr/bin/setup, is
    // treated just like no command.
    void startedWithoutSetupCommandExplains_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("composerBeside");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("message");
        const QString stillInstalled =
            "This is uninstall program for the use of control panel's 'Add/Remove program'";
        QTest::newRow("double-click beside the composer")
            << QStringList() << true << QString::fromStdString(COMPOSER) << stillInstalled;
        QTest::newRow("other command beside the composer")
            << QStringList{"/usr/bin/setup", "-x"} << true << QString::fromStdString(COMPOSER)
            << stillInstalled;
        QTest::newRow("double-click after the composer went")
            << QStringList() << false << QString::fromStdString(FALLBACK)
            << "This was the uninstall program used by control panel's 'Add/Remove program'\n\nIf you have "
               "already "
               "uninstalled Quorvel Product from this directory\nYou may delete this file and this directory";
    }

    void startedWithoutSetupCommandExplains() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, composerBeside);
        QFETCH(QString, product);
        QFETCH(QString, message);
        if (composerBeside) InstallComposer();
        // The library is there in every row, even with the composer gone, to show that explaining
        // deletes nothing.
        WriteLibrary("Zubi", "Beats", "Stars", "Songs");
        Expect(message.toStdString(), product.toStdString());
        QVERIFY(!UninstMain(Words(arguments)));
        QCOMPARE(UninstExitCode, std::optional<int>(UNINSTALL_NOT_DONE));
        QVERIFY(!FeedBackLoaded());
        QVERIFY(Exists(Program("Zubi/Songs/My own song.QvSng")));
        QCOMPARE(Exists(Program(SETTINGS)), composerBeside);
    }

    // The setup program is recognised by its file name, in either case and with or without a
    // folder before it. The rows under /opt/setup are not created by the test: whether the program
    // can be started isn't looked at before Continue.
    void confirmationDecides_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opens");
        QTest::newRow("as written, Yes")
            << QStringList{"/opt/setup/St6unst.exe", "-n", "log"} << int(services::ANSWER_YES) << true;
        QTest::newRow("lower case, Yes")
            << QStringList{"/opt/setup/st6unst.exe"} << int(services::ANSWER_YES) << true;
        QTest::newRow("upper case, No")
            << QStringList{"/opt/setup/ST6UNST.EXE"} << int(services::ANSWER_NO) << false;
        QTest::newRow("Cancel") << QStringList{"St6unst.exe"} << int(services::ANSWER_CANCEL) << false;
    }

    void confirmationDecides() {
        QFETCH(QStringList, arguments);
        QFETCH(int, answer);
        QFETCH(bool, opens);
        InstallComposer();
        WriteLibrary("Zubi", "Beats", "Stars", "Songs");
        ExpectUninstallQuestion(COMPOSER, answer);
        QCOMPARE(UninstMain(Words(arguments)), opens);
        // CommandLine holds the words as received, joined by single blanks, even when the answer
        // is not Yes.
        QCOMPARE(QString::fromStdString(CommandLine), arguments.join(' '));
        QCOMPARE(dialogs->Asked().back().Buttons, services::MsgButtons::YesNoCancel);
        QCOMPARE(FeedBackLoaded(), opens);
        if (opens) {
            QVERIFY(FeedBack().isVisible());
            QCOMPARE(FeedBack().windowTitle(), QString("Uninstalling Quorvel Zubi Composer"));
        }
        // Even a Yes deletes nothing yet, so the data must be there in all rows.
        QVERIFY(Exists(Program(SETTINGS)));
        QVERIFY(Exists(Program("Zubi/Songs/My own song.QvSng")));
        // After a Yes the exit code stays empty while the window is open, which sets an undecided
        // run apart from one that ended without uninstalling.
        QCOMPARE(UninstExitCode, opens ? std::nullopt : std::optional<int>(UNINSTALL_NOT_DONE));
    }

    // File names here are case sensitive, so each spelling is a different folder on disk. The
    // uninstaller has to find the library and its sub-folders in all three.
    void continueRemovesSettingsAndLibrary_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("as the composer makes them") << QStringList{"Zubi", "Beats", "Stars", "Songs"};
        QTest::newRow("lower case") << QStringList{"zubi", "beats", "stars", "songs"};
        QTest::newRow("upper case") << QStringList{"ZUBI", "BEATS", "STARS", "SONGS"};
    }

    void continueRemovesSettingsAndLibrary() {
        QFETCH(QStringList, names);
        InstallComposer();
        WriteSetupUninstaller();
        WriteLibrary(names[0].toStdString(), names[1].toStdString(), names[2].toStdString(),
                     names[3].toStdString());
        // A file of the user's own beside the product, which must survive although it shares the
        // program folder with the data being deleted.
        MakeFile(Program("notes.txt"));
        StartConfirmed(COMPOSER);
        ContinueToTheEnd(COMPOSER);
        QVERIFY(!Exists(Program(SETTINGS)));
        QVERIFY(!Exists(Program(names[0].toStdString())));
        // The double starts nothing, so whatever is gone after this point was deleted by the
        // uninstaller itself.
        ExpectSetupRanWith(SetupCommand());
        // What the setup uninstaller removes is its own business.
        QVERIFY(Exists(Program("QuorvelZubiComposer")));
        QVERIFY(Exists(Program("QvUninst")));
        QVERIFY(Exists(Program("notes.txt")));
    }

    void childsOwnSubFolderStays() {
        InstallComposer();
        WriteSetupUninstaller();
        WriteLibrary("Zubi", "Beats", "Stars", "Songs");
        // A folder inside Songs that the composer doesn't make. Keeping it means that Songs and
        // Zubi can't be removed either, yet all the product's files around it go and the uninstall
        // still counts as completed.
        MakeFile(Program("Zubi/Songs/Mine/tune.QvSng"));
        StartConfirmed(COMPOSER);
        ContinueToTheEnd(COMPOSER);
        QVERIFY(Exists(Program("Zubi/Songs/Mine/tune.QvSng")));
        QVERIFY(!Exists(Program("Zubi/Songs/My own song.QvSng")));
        QVERIFY(!Exists(Program("Zubi/QvBeats.ini")));
        QVERIFY(!Exists(Program("Zubi/Beats")));
        QVERIFY(!Exists(Program("Zubi/Stars")));
    }

    void linksAreRemovedNeverFollowed_data() {
        QTest::addColumn<bool>("libraryIsLink");
        QTest::newRow("links inside the library") << false;
        QTest::newRow("the library itself a link") << true;
    }

    void linksAreRemovedNeverFollowed() {
        QFETCH(bool, libraryIsLink);
        QTemporaryDir outside;
        const fs::path elsewhere = outside.path().toStdString();
        // The folder elsewhere has a Beats folder and a song file just like a real library, so a
        // deletion that followed a link would find something it knows and remove it.
        MakeFile(elsewhere / "Beats/kept.wav");
        MakeFile(elsewhere / "kept.QvSng");
        InstallComposer();
        WriteSetupUninstaller();
        if (libraryIsLink) {
            fs::create_directory_symlink(elsewhere, Program("Zubi"));
        } else {
            // Four links are tried: to a file in Songs, to a folder inside Beats, under the name
            // Stars2 that the library doesn't otherwise have, and in place of Stars itself. The
            // real Stars has to be removed first, as a link can't be made over an existing folder.
            WriteLibrary("Zubi", "Beats", "Stars", "Songs");
            fs::create_symlink(elsewhere / "kept.QvSng", Program("Zubi/Songs/linked.QvSng"));
            fs::create_directory_symlink(elsewhere / "Beats", Program("Zubi/Beats/more"));
            fs::create_directory_symlink(elsewhere / "Beats", Program("Zubi/Stars2"));
            fs::remove_all(Program("Zubi/Stars"));
            fs::create_directory_symlink(elsewhere / "Beats", Program("Zubi/Stars"));
        }
        StartConfirmed(COMPOSER);
        ContinueToTheEnd(COMPOSER);
        QVERIFY(Exists(elsewhere / "Beats/kept.wav"));
        QVERIFY(Exists(elsewhere / "kept.QvSng"));
        // Since Exists doesn't follow links, this also fails if the library's own link is left
        // behind.
        QVERIFY(!Exists(Program("Zubi")));
    }

    void fallbackRowLeavesDataButRunsSetup() {
        // Only the settings are written, not the composer's file, so no product is recognised. The
        // uninstaller then can't claim the data as the product's and leaves it, but still runs the
        // setup program it was given.
        folder->Write(SETTINGS, "[General]\r\n");
        WriteSetupUninstaller();
        WriteLibrary("Zubi", "Beats", "Stars", "Songs");
        StartConfirmed(FALLBACK);
        ContinueToTheEnd(FALLBACK);
        QVERIFY(Exists(Program(SETTINGS)));
        QVERIFY(Exists(Program("Zubi/Songs/My own song.QvSng")));
        ExpectSetupRanWith(SetupCommand());
    }

    // The row number is the expected Index. Two matching files give 0 because neither can be
    // preferred, while ProductA beside a folder named ProductB gives 1 because only the file
    // counts.
    void productFoundOnlyWhenAlone_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<int>("row");
        QTest::newRow("none") << QStringList() << QStringList() << 0;
        QTest::newRow("one") << QStringList{"ProductB"} << QStringList() << 2;
        QTest::newRow("several") << QStringList{"ProductA", "ProductB"} << QStringList() << 0;
        QTest::newRow("a folder of that name is no product")
            << QStringList{"ProductA"} << QStringList{"ProductB"} << 1;
        QTest::newRow("other case is another file") << QStringList{"productb"} << QStringList() << 0;
    }

    void productFoundOnlyWhenAlone() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(int, row);
        // The search takes its table as an argument, so the rule can be tried with two made-up
        // products. Row 0 has no file name and is the answer when there isn't exactly one match.
        const std::vector<ProductRow> table{
            {0, "Fallback", "", "page0"}, {1, "A", "ProductA", "page1"}, {2, "B", "ProductB", "page2"}};
        for (const QString& name : files) folder->Write(name.toStdString(), "x");
        for (const QString& name : folders) fs::create_directory(Program(name.toStdString()));
        QCOMPARE(ProductInFolder(folder->Path(), table).Index, row);
    }

    void composerRowSelected() {
        InstallComposer();
        FindInstalledProduct();
        QCOMPARE(ProductIndex, COMPOSER_ROW);
        QCOMPARE(ProductName, COMPOSER);
        QCOMPARE(ProductExe, std::string("QuorvelZubiComposer"));
        QVERIFY(FeedbackPage.starts_with("https://www.example.com/"));
        // The second search must overwrite all that the first one stored; a stale ProductExe would
        // still name the removed file.
        fs::remove(Program("QuorvelZubiComposer"));
        FindInstalledProduct();
        QCOMPARE(ProductIndex, FALLBACK_ROW);
        QCOMPARE(ProductName, FALLBACK);
        QVERIFY(ProductExe.empty());
    }

    // Closing the window by its close box ends the same way as Cancel but without a message, so
    // that row has none to expect.
    void windowEndsTheProgram_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("uninstalled");
        QTest::newRow("Continue") << "Continue" << UNINSTALL_COMPLETED
                                  << "Quorvel Zubi Composer UnInstall Completed" << true;
        QTest::newRow("Cancel") << "Cancel" << UNINSTALL_NOT_DONE
                                << "Quorvel Zubi Composer UnInstall Canceled" << false;
        QTest::newRow("close box") << "close" << UNINSTALL_NOT_DONE << "" << false;
    }

    void windowEndsTheProgram() {
        QFETCH(QString, action);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(bool, uninstalled);
        InstallComposer();
        WriteSetupUninstaller();
        WriteLibrary("Zubi", "Beats", "Stars", "Songs");
        StartConfirmed(COMPOSER);
        // Queued before the event loop starts, because from then on the test gets control back
        // only after the program has ended.
        if (!message.isEmpty()) Expect(message.toStdString(), COMPOSER);
        FeedBackFrm* window = &FeedBack();
        // A call to exit has no effect on a loop that isn't running yet, so the click has to come
        // from inside exec(). Making the window the timer's context drops the action if the window
        // is gone by then.
        QTimer::singleShot(0, window, [window, action] {
            if (action == "close") {
                window->close();
            } else {
                QTest::mouseClick(action == "Continue" ? window->ContinueBtn : window->CancelBtn,
                                  Qt::LeftButton);
            }
        });
        // Only a safety net so that a window that never ends the program cannot hang the run.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
        guard.start(60000);
        // The code that leaves the event loop and the one kept in UninstExitCode must agree, since
        // the first is what a caller of the program would see.
        QCOMPARE(QCoreApplication::exec(), code);
        QCOMPARE(UninstExitCode, std::optional<int>(code));
        QVERIFY(!FeedBackLoaded());
        // Settings, library and launch go together: either all three happened or none did.
        QCOMPARE(Exists(Program(SETTINGS)), !uninstalled);
        QCOMPARE(Exists(Program("Zubi/Songs/My own song.QvSng")), !uninstalled);
        QCOMPARE(processes->Started.empty(), !uninstalled);
    }

    void waitsForSetupUninstallerWithArgumentsAsReceived() {
        InstallComposer();
        WriteSetupUninstaller();
        WriteLibrary("Zubi", "Beats", "Stars", "Songs");
        // The last word holds both a blank and quote marks of its own. It must reach the setup
        // program as one argument with the quotes still in it, so nothing may split the joined
        // command line again or strip the marks.
        const std::vector<std::string> command{folder->File("St6unst.exe"), "-n",
                                               "\"" + folder->File("Setup Logs/ST6UNST.LOG") + "\""};
        ExpectUninstallQuestion(COMPOSER, services::ANSWER_YES);
        QVERIFY(UninstMain(command));
        // The library is already gone while the setup uninstaller runs; its end is waited for however
        // long it takes, then half a second more before the completion is reported.
        processes->Expect({0, 600000, [this] { QVERIFY(!Exists(Program("Zubi"))); }});
        ContinueToTheEnd(COMPOSER);
        ExpectSetupRanWith(command);
        // The double's clock is read, not the real one: 600000 ms for the setup program and 500 ms
        // of pause afterwards make 600500.
        QCOMPARE(processes->NowMs(), 600500LL);
    }

    // Only a launch that passes the words on directly survives these rows. A shell would expand
    // $HOME and *, end the command at the semicolon, drop the empty word and trip over the single
    // quote in the folder's name.
    void setupUninstallerInFolderWithBlanksOrQuotesRuns_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("blank in folder")
            << "setup dir/St6unst.exe" << QStringList{"-n", "/opt/setup dir/ST6UNST.LOG"};
        QTest::newRow("quote in folder") << "Anna's files/St6unst.exe" << QStringList{"-n", "Anna's \"log\""};
        QTest::newRow("nothing for a shell")
            << "St6unst.exe" << QStringList{"$HOME", "*", ";", "", "rm -rf x"};
    }

    void setupUninstallerInFolderWithBlanksOrQuotesRuns() {
        QFETCH(QString, setup);
        QFETCH(QStringList, arguments);
        InstallComposer();
        WriteLibrary("Zubi", "Beats", "Stars", "Songs");
        WriteSetupUninstaller(setup.toStdString());
        // Only the program's path is placed in the test folder; the other words are passed on
        // exactly as the row gives them.
        std::vector<std::string> command{folder->File(setup.toStdString())};
        for (const std::string& word : Words(arguments)) command.push_back(word);
        ExpectUninstallQuestion(COMPOSER, services::ANSWER_YES);
        QVERIFY(UninstMain(command));
        ContinueToTheEnd(COMPOSER);
        ExpectSetupRanWith(command);
        QVERIFY(!Exists(Program("Zubi")));
    }

    // The reasons are the system's own texts. A file without execute permission and a folder both
    // give Permission denied, while a missing interpreter gives the same text as a missing program
    // although the script itself is there.
    void setupUninstallerThatCannotRunDeletesNothing_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "gone/St6unst.exe"
                                 << "No such file or directory";
        QTest::newRow("not a program") << "data/St6unst.exe"
                                       << "Permission denied";
        QTest::newRow("a folder") << "folder/St6unst.exe"
                                  << "Permission denied";
        // Looks like a program, but the shell that would run it is gone.
        QTest::newRow("interpreter missing") << "script/St6unst.exe"
                                             << "No such file or directory";
    }

    void setupUninstallerThatCannotRunDeletesNothing() {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        InstallComposer();
        WriteLibrary("Zubi", "Beats", "Stars", "Songs");
        MakeFile(Program("data/St6unst.exe"));
        // Read and write permission alone: without an execute permission the system refuses to
        // start the file.
        fs::permissions(Program("data/St6unst.exe"), fs::perms::owner_read | fs::perms::owner_write);
        fs::create_directories(Program("folder/St6unst.exe"));
        WriteSetupUninstaller("script/St6unst.exe", folder->File("gone/sh"));
        const std::string program = folder->File(setup.toStdString());
        ExpectUninstallQuestion(COMPOSER, services::ANSWER_YES);
        QVERIFY(UninstMain({program, "-n"}));
        // The message is built from the path as given and the system's reason, so it is queued
        // only once both are known, just before Continue.
        Expect("Part of the uninstall routine failed.\r\nCould not start " + program + ": " +
                   reason.toStdString(),
               COMPOSER);
        FeedBack().ContinueBtn_Click();
        QCOMPARE(UninstExitCode, std::optional<int>(UNINSTALL_FAILED));
        QVERIFY(!FeedBackLoaded());
        // The check comes before the deletion. A setup program that can't start must not leave the
        // user with the data gone and the product still installed.
        QVERIFY(Exists(Program(SETTINGS)));
        QVERIFY(Exists(Program("Zubi/Songs/My own song.QvSng")));
        QVERIFY(processes->Started.empty());
    }

    // Files the setup program needs to start that lie among the data to delete, or are reached through it.
    void LayOutSetupsAroundTheLibrary(const fs::path& outside) const {
        // Builds one layout for all the rows, each of which then picks a single setup program from
        // it. The settings file serves as an interpreter here, so the caller has to make it a
        // runnable script of its own.
        WriteLibrary("Zubi", "Beats", "Stars", "Songs");
        WriteSetupUninstaller("Zubi/St6unst.exe");
        WriteSetupUninstaller("Zubi/Songs/sh");
        // The loader in the library is a link to this process's own loader, so the name exists and
        // leads to a real loader until the library goes.
        fs::create_symlink(OwnLoader(), Program("Zubi/ld.so"));
        WriteSetupUninstaller("setup/plain/St6unst.exe");
        WriteSetupUninstaller("setup/interpreter/St6unst.exe", folder->File("Zubi/Songs/sh"));
        WriteSetupUninstaller("setup/settings/St6unst.exe", folder->File(SETTINGS));
        fs::create_directories(Program("setup/loader"));
        // The file is an ELF image that names the library's ld.so as its loader. The system needs
        // that path to start the program, just as a script needs the interpreter in its first
        // line.
        folder->Write("setup/loader/St6unst.exe", ElfNaming(folder->File("Zubi/ld.so")));
        fs::permissions(Program("setup/loader/St6unst.exe"), fs::perms::owner_all);
        fs::create_directories(Program("setup/link"));
        // Here the link lies outside and its target in the library; the one made in Stars below is
        // the opposite. In both cases the path given no longer leads to a program once the library
        // is deleted.
        fs::create_symlink(Program("Zubi/St6unst.exe"), Program("setup/link/St6unst.exe"));
        std::ofstream(outside / "St6unst.exe") << "#!/bin/sh\n";
        fs::permissions(outside / "St6unst.exe", fs::perms::owner_all);
        fs::create_symlink(outside / "St6unst.exe", Program("Zubi/Stars/St6unst.exe"));
        // Going up from this link leads to the parent of its target, which is Zubi, and not to the
        // folder that holds the link.
        fs::create_directory_symlink(Program("Zubi/Songs"), outside / "into-songs");
        fs::create_directories(outside / "hard");
        // A hard link is a second name for the same file, so the file outlives the name in the
        // library. Both names must be on one file system, which the two temporary folders
        // therefore have to share.
        fs::create_hard_link(Program("Zubi/St6unst.exe"), outside / "hard/St6unst.exe");
        // The name begins with Zubi, so a comparison of the bare path text would wrongly take it
        // to be inside the library.
        WriteSetupUninstaller("Zubi-old/St6unst.exe");
    }

    void setupLostWithProductDataIsRefused_data() {
        QTest::addColumn<bool>("composerBeside");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        // %1, %2 and %3 as for Placed.
        const QString lost = "it would be gone after the uninstall deletes %2/Zubi";
        QTest::newRow("in the library") << true << "%1/Zubi/St6unst.exe" << lost;
        QTest::newRow("its interpreter in the library")
            << true << "%1/setup/interpreter/St6unst.exe"
            << "its interpreter %1/Zubi/Songs/sh would be gone after the uninstall deletes %2/Zubi";
        QTest::newRow("its loader in the library")
            << true << "%1/setup/loader/St6unst.exe"
            << "its program loader %1/Zubi/ld.so would be gone after the uninstall deletes %2/Zubi";
        QTest::newRow("its interpreter the settings file")
            << true << "%1/setup/settings/St6unst.exe"
            << "its interpreter %1/QuorvelZubiComposer.ini would be gone after the uninstall deletes "
               "%2/QuorvelZubiComposer.ini";
        QTest::newRow("a link into the library") << true << "%1/setup/link/St6unst.exe" << lost;
        QTest::newRow("a link in the library to elsewhere") << true << "%1/Zubi/Stars/St6unst.exe" << lost;
        // The program itself lies outside, but its path goes into Zubi and up again. With Zubi
        // deleted the system can't follow that path any more.
        QTest::newRow("up through the library") << true << "%1/Zubi/../setup/plain/St6unst.exe" << lost;
        // The path %3/into-songs/../St6unst.exe resolves step by step: the link leads to
        // Zubi/Songs, the step up to Zubi, and so to the St6unst.exe in the library. Striking out
        // the folder and the .. as text would give a file that does exist elsewhere, and the
        // danger would be missed.
        QTest::newRow("up from a link's target into the library")
            << true << "%3/into-songs/../St6unst.exe" << lost;
        QTest::newRow("beside the library") << true << "%1/setup/plain/St6unst.exe"
                                            << "";
        QTest::newRow("in a folder named alike") << true << "%1/Zubi-old/St6unst.exe"
                                                 << "";
        // Without the composer the fallback row deletes no data, so a setup program inside the
        // library is still there to be run.
        QTest::newRow("in a library that stays") << false << "%1/Zubi/St6unst.exe"
                                                 << "";
        // Deleting the name in the library leaves the other.
        QTest::newRow("a hard link elsewhere of one in the library") << true << "%3/hard/St6unst.exe"
                                                                     << "";
    }

    void setupLostWithProductDataIsRefused() {
        QFETCH(bool, composerBeside);
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        const std::string product = composerBeside ? COMPOSER : FALLBACK;
        if (composerBeside) InstallComposer();
        // Written after InstallComposer so that it replaces the plain settings file with a
        // runnable script. It is also written for the fallback product, whose settings must stay.
        WriteSetupUninstaller(SETTINGS);
        const QTemporaryDir outside;
        LayOutSetupsAroundTheLibrary(outside.path().toStdString());
        const auto place = [&](const QString& text) { return Placed(text, outside.path()); };
        const std::vector<std::string> command{place(setup), "-n", "ST6UNST.LOG"};
        ExpectUninstallQuestion(product, services::ANSWER_YES);
        QVERIFY(UninstMain(command));
        // An empty reason marks a row where the setup program survives the deletion and therefore
        // has to be run.
        if (reason.isEmpty()) {
            ContinueToTheEnd(product);
            ExpectSetupRanWith(command);
            return;
        }
        Expect("Part of the uninstall routine failed.\r\nCould not start " + command.front() + ": " +
                   place(reason),
               product);
        FeedBack().ContinueBtn_Click();
        QCOMPARE(UninstExitCode, std::optional<int>(UNINSTALL_FAILED));
        // The refusal comes before both the launch and the deletion, so the settings, the library
        // and even the link in Stars must be untouched.
        QVERIFY(processes->Started.empty());
        QVERIFY(Exists(Program(SETTINGS)));
        QVERIFY(Exists(Program("Zubi/Songs/My own song.QvSng")));
        QVERIFY(Exists(Program("Zubi/Stars/St6unst.exe")));
    }

    // The system knows a folder bound elsewhere as the same folder, whatever its path there: a setup
    // program reached through a bind mount of the library, or of the program folder, goes with the data.
    void setupReachedThroughABindMountIsRefused_data() {
        // A bind mount gives one folder a second path without any link to resolve, so comparing
        // resolved paths can't find these cases; the folders themselves have to be compared.
        QTest::addColumn<QString>("bound");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        // %1, %2 and %3 as for Placed; the folder in the first column is bound at %3/bound, where the
        // uninstall runs.
        QTest::newRow("the library bound elsewhere")
            << "%1/Zubi"
            << "%3/bound/St6unst.exe"
            << "it would be gone after the uninstall deletes %2/Zubi";
        // Started from there by a relative path that names no folder above it.
        QTest::newRow("from the library bound elsewhere")
            << "%1/Zubi"
            << "./St6unst.exe"
            << "it would be gone after the uninstall deletes %2/Zubi";
        // The setup program lies outside the library and only its interpreter is reached through
        // the mount. Deleting Zubi under its usual path empties %3/bound/Zubi as well.
        QTest::newRow("its interpreter in the program folder bound elsewhere")
            << "%1"
            << "%1/setup/bound-interpreter/St6unst.exe"
            << "its interpreter %3/bound/Zubi/Songs/sh would be gone after the uninstall deletes %2/Zubi";
        QTest::newRow("its interpreter the settings file in the program folder bound elsewhere")
            << "%1"
            << "%1/setup/bound-settings/St6unst.exe"
            << "its interpreter %3/bound/QuorvelZubiComposer.ini would be gone after the uninstall deletes "
               "%2/QuorvelZubiComposer.ini";
        // A mount alone is no reason to refuse: this folder isn't part of the data, so the row
        // must complete.
        QTest::newRow("a folder beside the library bound elsewhere") << "%1/setup/plain"
                                                                     << "%3/bound/St6unst.exe"
                                                                     << "";
    }

    void setupReachedThroughABindMountIsRefused() {
        QFETCH(QString, bound);
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        InstallComposer();
        WriteSetupUninstaller(SETTINGS);
        const QTemporaryDir outside;
        LayOutSetupsAroundTheLibrary(outside.path().toStdString());
        // The mount point has to exist as a folder before anything can be bound to it, and it
        // stays empty in this process.
        const std::string mount = outside.filePath("bound").toStdString();
        fs::create_directory(mount);
        // These two scripts name interpreters by paths that exist only while the program folder is
        // bound there, so they can't be part of the shared layout.
        WriteSetupUninstaller("setup/bound-interpreter/St6unst.exe", mount + "/Zubi/Songs/sh");
        WriteSetupUninstaller("setup/bound-settings/St6unst.exe", mount + "/" + SETTINGS);
        const std::vector<std::string> command{Placed(setup, outside.path()), "-n", "ST6UNST.LOG"};
        const bool refused = !reason.isEmpty();
        // The uninstall runs in the child that sees the mount; what it deleted shows here too.
        const int result = private_mount::RunWithBindMount(Placed(bound, outside.path()), mount, [&] {
            // The child ends without putting it back.
            fs::current_path(mount);
            // The question is queued inside the child because the script and the launches recorded
            // there are the child's own. The parent learns the outcome only from the number
            // returned: 1 when the uninstall didn't open, 2 when it ended wrongly and 0 when all
            // was as expected.
            ExpectUninstallQuestion(COMPOSER, services::ANSWER_YES);
            if (!UninstMain(command)) return 1;
            Expect(refused ? "Part of the uninstall routine failed.\r\nCould not start " + command.front() +
                                 ": " + Placed(reason, outside.path())
                           : COMPOSER + " UnInstall Completed",
                   COMPOSER);
            FeedBack().ContinueBtn_Click();
            // An exit code that was never set is equal to neither value, so a run that didn't end
            // counts as wrong.
            const bool ended = UninstExitCode == (refused ? UNINSTALL_FAILED : UNINSTALL_COMPLETED);
            const bool asked = dialogs->AllAnswered() && dialogs->Unexpected() == 0;
            // The whole chain of conditions decides between 0 and 2. Nothing may have been started
            // when the uninstall was refused, and something must have been when it was not.
            return ended && asked && processes->Started.empty() == refused ? 0 : 2;
        });
        // Some systems don't let a test make such a mount; the rows are then skipped and not
        // counted as failures.
        if (result == private_mount::NO_PRIVATE_MOUNT) QSKIP("no private mount allowed here");
        QCOMPARE(result, 0);
        // The parent's own files are looked at, since the child worked on the same folder: the
        // data is there exactly when the uninstall was refused.
        QCOMPARE(Exists(Program(SETTINGS)), refused);
        QCOMPARE(Exists(Program("Zubi/Songs/My own song.QvSng")), refused);
    }

    // A program named without a folder is looked up along PATH, and the file that was checked must
    // be the one started. In the first row another St6unst.exe lies in the current folder, but
    // PATH doesn't name that folder, so the one in bin is used.
    void bareSetupNameStartsTheFileLookedAt_data() {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("started");
        QTest::addColumn<QString>("reason");
        QTest::newRow("found along PATH") << QStringList{"bin"} << "bin/St6unst.exe"
                                          << "";
        // The file in text may be executed by its permissions but holds only the word data, so the
        // system can't run it. It still ends the search: the good program in bin isn't tried in
        // its place.
        QTest::newRow("past a file that is no program") << QStringList{"text", "bin"} << ""
                                                        << "Exec format error";
        // An empty entry is the current folder; the file found there is started by that relative path.
        QTest::newRow("empty entry") << QStringList{"none", ""} << "./St6unst.exe"
                                     << "";
    }

    void bareSetupNameStartsTheFileLookedAt() {
        QFETCH(QStringList, folders);
        QFETCH(QString, started);
        QFETCH(QString, reason);
        InstallComposer();
        WriteLibrary("Zubi", "Beats", "Stars", "Songs");
        WriteSetupUninstaller("bin/St6unst.exe");
        WriteSetupUninstaller("St6unst.exe");
        MakeFile(Program("text/St6unst.exe"));
        fs::permissions(Program("text/St6unst.exe"), fs::perms::owner_all);
        QStringList path;
        for (const QString& name : folders) {
            // An empty name must stay empty and not turn into the test folder's path. The folders
            // none and an empty one thus give a PATH that ends in a colon, which is how an empty
            // entry is written there.
            path << (name.isEmpty() ? name : QString::fromStdString(folder->File(name.toStdString())));
        }
        // Kept as a named variable so that the search path stays in force through both UninstMain
        // and Continue; a temporary would end at once.
        const ProgramSearchScope scope(path.join(':').toStdString(), folder->Path());
        const std::vector<std::string> command{"St6unst.exe", "-n", "ST6UNST.LOG"};
        ExpectUninstallQuestion(COMPOSER, services::ANSWER_YES);
        QVERIFY(UninstMain(command));
        if (started.isEmpty()) {
            Expect("Part of the uninstall routine failed.\r\nCould not start St6unst.exe: " +
                       reason.toStdString(),
                   COMPOSER);
            FeedBack().ContinueBtn_Click();
            QCOMPARE(UninstExitCode, std::optional<int>(UNINSTALL_FAILED));
            QVERIFY(processes->Started.empty());
        } else {
            ContinueToTheEnd(COMPOSER);
            // For the empty entry the relative path itself is expected, with its ./ in front, as a
            // bare name would be looked up along PATH again. Other rows expect the full path.
            const std::string file =
                started.startsWith("./") ? started.toStdString() : folder->File(started.toStdString());
            ExpectSetupRanWith({file, "-n", "ST6UNST.LOG"});
        }
        // The data is deleted exactly in the rows where a program was started.
        QCOMPARE(Exists(Program("Zubi/Songs/My own song.QvSng")), started.isEmpty());
        QCOMPARE(Exists(Program(SETTINGS)), started.isEmpty());
    }

    // Status 0 alone counts as success. The rows go up to 255, the largest exit status a program
    // can have, and each failure is reported with the very number or signal.
    void setupUninstallerThatFailsIsReported_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("childEndsIgnored");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("exits 0") << "#!/bin/sh\nexit 0\n" << false << "";
        QTest::newRow("exits 1") << "#!/bin/sh\nexit 1\n" << false << "%1 ended with exit status 1";
        QTest::newRow("exits 3") << "#!/bin/sh\nexit 3\n" << false << "%1 ended with exit status 3";
        QTest::newRow("exits 255") << "#!/bin/sh\nexit 255\n" << false << "%1 ended with exit status 255";
        // The interpreter starts, then cannot find the program it was asked to run.
        QTest::newRow("interpreter's program missing") << "#!./env missing\n"
                                                       << false << "%1 ended with exit status 127";
        // In a shell $$ is its own process number, so the script kills itself and leaves no exit
        // status, just a signal.
        QTest::newRow("killed") << "#!/bin/sh\nkill -KILL $$\n"
                                << false << "%1 was ended by signal 9 (Killed)";
        // The system reaps the program before it can be asked how it ended.
        QTest::newRow("end not learnt") << "#!/bin/sh\nexit 0\n"
                                        << true << "Could not learn how %1 ended: No child processes";
    }

    void setupUninstallerThatFailsIsReported() {
        QFETCH(QString, script);
        QFETCH(bool, childEndsIgnored);
        QFETCH(QString, outcome);
        // Without the double the real process service is in use, and the scripts of this test are
        // truly started and waited for.
        processes.reset();
        InstallComposer();
        WriteLibrary("Zubi", "Beats", "Stars", "Songs");
        // Stands in the current folder as the interpreter ./env and runs the words it is given.
        // The first of these is missing, which the shell looks for along PATH; as PATH names only
        // an empty folder, it ends with 127, the shell's status for a command not found.
        folder->Write("env", "#!/bin/sh\nexec \"$@\"\n");
        fs::permissions(Program("env"), fs::perms::owner_all);
        folder->Write("St6unst.exe", script.toStdString());
        fs::permissions(Program("St6unst.exe"), fs::perms::owner_all);
        fs::create_directories(Program("empty"));
        const ProgramSearchScope scope(folder->File("empty"), folder->Path());
        const std::string setup = folder->File("St6unst.exe");
        ExpectUninstallQuestion(COMPOSER, services::ANSWER_YES);
        QVERIFY(UninstMain({setup, "-n", "ST6UNST.LOG"}));
        Expect(outcome.isEmpty() ? COMPOSER + " UnInstall Completed"
                                 : "Part of the uninstall routine failed.\r\n" +
                                       outcome.arg(QString::fromStdString(setup)).toStdString(),
               COMPOSER);
        // Set only now, so that it covers the setup program's run and nothing before it. It is put
        // back when the test function ends.
        std::optional<ChildEndsIgnored> ignored;
        if (childEndsIgnored) ignored.emplace();
        FeedBack().ContinueBtn_Click();
        QCOMPARE(UninstExitCode,
                 std::optional<int>(outcome.isEmpty() ? UNINSTALL_COMPLETED : UNINSTALL_FAILED));
        // Unlike a setup program that can't be started, one that starts and then fails comes too
        // late for the data, which was deleted before the launch.
        QVERIFY(!Exists(Program("Zubi")));
    }

    // The member is the link's place in WebSiteLbl: 0 opens the product's page and 1 starts a
    // mail. In the mail's address each blank is written as %20, and the product's name appears in
    // both the subject and the text.
    void feedbackLinks_data() {
        QTest::addColumn<bool>("composerBeside");
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("target");
        QTest::newRow("composer page")
            << true << 0 << "https://www.example.com/feedback/uninstall-zubi-composer";
        QTest::newRow("fallback page") << false << 0 << "https://www.example.com/contact";
        QTest::newRow("composer mail") << true << 1
                                       << "mailto:support@example.com?subject=Quorvel%20Zubi%20Composer%"
                                          "20uninstall%20comments&body=Type%20here%"
                                          "20the%20reason%20for%20not%20using%20Quorvel%20Zubi%20Composer%"
                                          "20and%20let%20us%20know%20what%"
                                          "20should%20be%20done%20to%20improve%20this%20software.";
        QTest::newRow("fallback mail") << false << 1
                                       << "mailto:support@example.com?subject=Quorvel%20Product%20uninstall%"
                                          "20comments&body=Type%20here%20the%"
                                          "20reason%20for%20not%20using%20Quorvel%20Product%20and%20let%20us%"
                                          "20know%20what%20should%20be%"
                                          "20done%20to%20improve%20this%20software.";
    }

    void feedbackLinks() {
        QFETCH(bool, composerBeside);
        QFETCH(int, member);
        QFETCH(QString, target);
        if (composerBeside) InstallComposer();
        StartConfirmed(composerBeside ? COMPOSER : FALLBACK);
        SkinLabel* link = FeedBack().WebSiteLbl[member];
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        // Clicked twice to show that a link stays usable: each click opens the target once more,
        // so two equal entries are expected.
        QTest::mouseClick(link, Qt::LeftButton);
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(shell->Opened, std::vector<std::string>(2, target.toStdString()));
        QVERIFY(FeedBack().isVisible());
    }

    void linkThatCannotOpenShowsWhy() {
        InstallComposer();
        StartConfirmed(COMPOSER);
        // The window is opened first and the failure switched on afterwards, so it concerns the
        // link alone. The shell's own message is shown to the user, and the uninstall remains
        // undecided with its window open.
        shell->Fail = true;
        Expect("No program for https://www.example.com/feedback/uninstall-zubi-composer", COMPOSER);
        FeedBack().WebSiteLbl_Click(0);
        QVERIFY(FeedBack().isVisible());
        QVERIFY(!UninstExitCode.has_value());
    }

    void argumentsJoinedWithBlanks() {
        // The words are joined without quoting, so x y can't be told from two words afterwards.
        // The program has to be started from the list and not from this text.
        QCOMPARE(JoinArguments({"/a/St6unst.exe", "-n", "x y"}), std::string("/a/St6unst.exe -n x y"));
        QCOMPARE(JoinArguments({}), std::string());
    }

    void windowLayout_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        const QStringList texts{"Hello",
                                "Thank you for trying Quorvel Product.",
                                "For some reason you have decided to uninstall.",
                                "Please help us improve.",
                                "We request you to fill in a quick survey about this product.",
                                "Click here to fillup a feedback form in our website",
                                "(no need to enter email address, only few clicks)",
                                "Or, if you prefer to send an email,",
                                "Click here",
                                "Thanks,"};
        const QList<QPoint> positions{{16, 8},   {16, 32},  {16, 56},  {16, 80},   {16, 104},
                                      {16, 128}, {72, 144}, {16, 168}, {232, 168}, {16, 192}};
        const QList<bool> bold{false, true, false, true, false, true, false, false, false, false};
        // The row's index is what ties these three lists to the labels listed in windowLayout, so
        // all of them must keep the same order, from top to bottom of the window.
        for (int i = 0; i < texts.size(); ++i) {
            QTest::newRow(qPrintable(texts[i])) << i << positions[i] << texts[i] << bold[i];
        }
    }

    void windowLayout() {
        QFETCH(int, index);
        QFETCH(QPoint, position);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        // The window is taken without UninstMain having run, so its texts name the fallback
        // product.
        FeedBackFrm& window = FeedBack();
        // Entries 5 and 8 are the two links and the others are plain labels. The names follow no
        // order on screen, so this list alone says which label stands where.
        const std::array<SkinLabel*, 10> labels{
            window.Label3,        window.Label4, window.Label1, window.Label7,        window.Label2,
            window.WebSiteLbl[0], window.Label9, window.Label8, window.WebSiteLbl[1], window.Label5};
        const SkinLabel* label = labels[static_cast<std::size_t>(index)];
        QCOMPARE(label->pos(), position);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(label->font().pixelSize(), ui::PixelsOfPoints(9));
    }

    void windowFrameAndButtons() {
        FeedBackFrm& window = FeedBack();
        QCOMPARE(window.size(), QSize(394, 275));
        // Equal smallest and largest sizes mean that the user can't resize the window.
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(!(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Window managers honour the missing buttons only for a dialog with customised hints.
        QCOMPARE(window.windowType(), Qt::Dialog);
        QVERIFY(window.windowFlags() & Qt::CustomizeWindowHint);
        QCOMPARE(window.windowTitle(), QString(" Request Feedback"));
        // Continue grows to the left for its caption; its right edge, and the gap to Cancel, stay.
        const QRect continueBtn = window.ContinueBtn->geometry();
        // Moving the left edge in by the extra width leaves the rightmost 137 pixels, which must
        // be the button's planned place. A button 150 wide starts at 91; moved by 13 it starts at
        // 104, and its right end stays at 241, which is 15 short of Cancel at 256.
        QCOMPARE(continueBtn.adjusted(continueBtn.width() - 137, 0, 0, 0), QRect(104, 240, 137, 25));
        QVERIFY(continueBtn.width() >= 137);
        QCOMPARE(window.CancelBtn->geometry(), QRect(256, 240, 129, 25));
        QCOMPARE(window.ContinueBtn->text(), QString("Continue Uninstall .."));
        QCOMPARE(window.CancelBtn->text(), QString("Cancel  Uninstall"));
        QVERIFY(window.WebSiteLbl[0]->font().underline());
        // The number has blue in its highest byte, so 0xFF0000 is pure blue here and not red.
        QCOMPARE(ui::BgrFromColor(window.WebSiteLbl[1]->palette().color(QPalette::WindowText)), 0xFF0000u);
        QVERIFY(!window.windowIcon().isNull());
        // On failure the message lists the controls found without a name, so that they needn't be
        // searched for.
        QVERIFY2(ui::UnnamedWidgets(window).empty(), qPrintable(UnnamedControls(window)));
    }

    void iconIsDrawn() {
        const QImage icon = UninstallerIcon();
        QCOMPARE(icon.size(), QSize(32, 32));
        // The corner must be fully transparent, so the icon has no square background. The other
        // points each lie in a differently coloured part of the drawing, and a shifted or missing
        // part would change at least one.
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(icon.pixelColor(23, 3), QColor(0xD0, 0x20, 0x20));
        QCOMPARE(icon.pixelColor(23, 9), QColor(Qt::white));
        QCOMPARE(icon.pixelColor(8, 20), QColor(0xE8, 0xC8, 0x60));
    }
};

// Widgets need an application object before any of them is made, and this main creates one that
// all the tests share.
QTEST_MAIN(UninstallerTest)
#include "UninstallerTest.moc"
