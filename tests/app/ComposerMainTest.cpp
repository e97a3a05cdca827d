/*
 * Starts the composer in-process through Main() and checks the window, settings, message boxes and
 * global state it leaves, both for starts that succeed and for starts that must end. A test sets
 * up a folder, scripted dialogs and any settings first, because the start consults them while
 * Main() runs. Setting ZubiDecompRel1 to "1" beforehand lets a start go through without the
 * message about missing support files. The song model, player, start-up state and wave colours are
 * global, so they are reset between tests.
 */
#include <QApplication>
#include <QSet>
#include <QSlider>
#include <QTest>
#include <filesystem>
#include <map>
#include <memory>
#include <new>

#include "FakeMemoryLimits.h"
#include "ManualProcesses.h"
#include "ManualSoundSystem.h"
#include "ScriptedDialogs.h"
#include "TestFolder.h"
#include "app/ComposerMain.h"
#include "core/Settings.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "editor/MainFrm.h"
#include "platform/System.h"
#include "playback/PlayMod.h"
#include "songfile/OpenSaveClass.h"
#include "sound/WaveView.h"

namespace {

// Notes the windows that something was painted in.
class PaintWatch : public QObject {
public:
    // Top-level windows, kept only as addresses to compare; they are not owned.
    QSet<const QWidget*> Painted;

protected:
    // Installed on the application object, so it sees the events of the other objects in this
    // thread before they do.
    bool eventFilter(QObject* object, QEvent* event) override {
        // The type check makes the cast below valid. window() turns a child widget into its
        // top-level window, so painting a button or label counts for the window it sits in.
        if (event->type() == QEvent::Paint && object->isWidgetType())
            Painted.insert(static_cast<QWidget*>(object)->window());
        // False lets the event go on to its receiver; true would swallow the paint.
        return false;
    }
};

// Dialogs that cannot make a box: the memory is gone.
class DialogsWithoutMemory : public services::DialogService {
public:
    // Counts message boxes only; the other two dialogs throw without being counted.
    int Tried = 0;

    int MsgBox(const std::string&, services::MsgButtons, services::MsgIcon, const services::MsgTitle&,
               services::MsgDefault) override {
        // Counted before the throw, so an attempt that fails still shows.
        ++Tried;
        throw std::bad_alloc();
    }
    std::string InputBox(const std::string&, const std::string&, const std::string&) override {
        throw std::bad_alloc();
    }
    services::FileDialogResult FileDialog(const services::FileDialogRequest&) override {
        throw std::bad_alloc();
    }
};

}  // namespace

// Qt Test runs init before and cleanup after each test slot. The windows are locals of the tests,
// so they are gone before cleanup resets the state they use.
class ComposerMainTest : public QObject {
    Q_OBJECT

    // The sound output every start-up opens; it outlives the player, which goes in cleanup.
    std::unique_ptr<ManualSoundSystem> device;

private slots:
    void init() {
        ResetSongModel();
        // Made afresh for each test. No test hands it to Main(); having one in place is enough for
        // the start to use it.
        device = std::make_unique<ManualSoundSystem>();
    }

    // Runs after a failed test as well, since a failing QVERIFY only returns from its slot, so no
    // state leaks into the next test.
    void cleanup() {
        ResetPlayMod();
        ResetSongModel();
        ResetStartup();
        ResetWaveColors();
        device.reset();
    }

    void firstStartInEmptyFolderPreparesEverything() {
        TestFolder folder;
        ScriptedDialogs dialogs;
        // Expected before Main() because the box is asked for, and answered, while the start runs.
        // The folder is empty, so there is no Zubi.exe to unpack from.
        dialogs.ExpectMsgBox("Some support files are missing\r\nPlease reinstall");
        const std::unique_ptr<MainFrm> window = Main();
        QVERIFY(window != nullptr);
        QVERIFY(dialogs.AllAnswered());
        // Together with the check above, this shows that the expected box was the only one.
        QCOMPARE(dialogs.Asked().size(), std::size_t{1});
        for (const char* sub : {"Zubi", "Zubi/Beats", "Zubi/Stars", "Zubi/Songs"}) {
            QVERIFY2(std::filesystem::is_directory(folder.File(sub)), sub);
        }
        QCOMPARE(QString::fromStdString(ReadSetting("", "InstalledPath", "")),
                 QString::fromStdString(folder.Path()));
        // These values depend on the machine, so the test asks only that something was stored.
        for (const char* key : {"FreeHardDisk", "PhyMemorySz", "PhyMemoryLoad", "TotalPhyMemory"}) {
            QVERIFY2(ReadSetting("", key, "") != "", key);
        }
        // The default "absent" tells a missing key from an empty one. A start that did not get its
        // libraries must not record them as unpacked.
        QCOMPARE(ReadSetting("", "ZubiDecompRel1", "absent"), std::string("absent"));
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QString("Quorvel Zubi Composer - [New song]"));
        QCOMPARE(CurrentSong.NumTracks, 2);
        QVERIFY(SongFileName.empty());
        QVERIFY(SaveBeatsFlag);
        QCOMPARE(window->TopTrack, 1);
        QCOMPARE(window->TempoSlider->value(), 100);
        QCOMPARE(window->TempoLbl->text(), QString("100%"));
        QCOMPARE(window->SngDurLbl->text(), QString("120 sec"));
        QVERIFY(!SongModified);
        QCOMPARE(DefaultBeatWave.Length, 8820);
        QCOMPARE(HelpFile, folder.File("zubitest.help/"));
    }

    // The window is on the screen, drawn and busy, while the libraries are unpacked, rather than nothing
    // at all; a quick unpacker too.
    void firstStartShowsTheBusyWindowWhileTheUnpackerRuns() {
        TestFolder folder;
        ScriptedDialogs dialogs;
        ManualProcesses processes;
        // Only the presence of this file matters, since its content is not a program; the
        // expectation below plays the unpacker's part.
        folder.Write("Zubi.exe", "unpacker");
        PaintWatch paints;
        qApp->installEventFilter(&paints);
        bool busyWindowDrawn = false;
        // The function given here runs while Main() is still waiting for the unpacker, the only
        // moment at which the busy window can be looked at.
        processes.Expect({0, 150, [&] {
                              // Main() has not returned yet, so there is no pointer to the window
                              // and it has to be looked for among the top-level widgets.
                              for (QWidget* widget : QApplication::topLevelWidgets()) {
                                  const auto* main = dynamic_cast<MainFrm*>(widget);
                                  if (main != nullptr && main->ProgressPic->isVisible())
                                      busyWindowDrawn = paints.Painted.contains(main);
                              }
                              // Leaves the marker beat as a finished unpacking would. The start
                              // then records ZubiDecompRel1 as "1", checked below.
                              std::filesystem::create_directories(folder.File("Zubi/Beats"));
                              folder.Write("Zubi/Beats/Alarm.Wav", "marker");
                          }});
        const std::unique_ptr<MainFrm> window = Main();
        // Taken off as soon as the start is over, while the watch still exists.
        qApp->removeEventFilter(&paints);
        QVERIFY(window != nullptr);
        QVERIFY(busyWindowDrawn);
        QVERIFY(!window->ProgressPic->isVisible());
        QCOMPARE(ReadSetting("", "ZubiDecompRel1", ""), std::string("1"));
        QVERIFY(dialogs.Asked().empty());
    }

    // The window is up by then, yet without its libraries the program cannot keep anything.
    void libraryFolderThatCannotBeMadeEndsStart() {
        TestFolder folder;
        ScriptedDialogs dialogs;
        WriteSetting("", "ZubiDecompRel1", "1");
        // A plain file named "Zubi" stands where the folder must go, so the folder cannot be
        // created.
        folder.Write("Zubi", "a file in the way");
        dialogs.ExpectMsgBox("Path/File access error: " + folder.File("Zubi/"));
        QVERIFY(Main() == nullptr);
        QVERIFY(dialogs.AllAnswered());
    }

    // Main() opens the output and closing the window releases it. The window object still exists
    // during the last checks, so they show the effect of close() and not of the destructor.
    void soundOutputOpensAtStartAndClosesWithTheWindow() {
        TestFolder folder;
        ScriptedDialogs dialogs;
        WriteSetting("", "ZubiDecompRel1", "1");
        const std::unique_ptr<MainFrm> window = Main();
        QVERIFY(window != nullptr);
        QCOMPARE(ReadSetting("", "DirectXInstalled", ""), std::string("DirectX-7-0"));
        QCOMPARE(SoundDriver, 1);
        QCOMPARE(window->SoundStatusLbl->text(), QString("Ready"));
        QVERIFY(window->close());
        QCOMPARE(SoundDriver, 0);
        QVERIFY(HelpFile.empty());
    }

    void waveColorsAreReadFromTheSettingsAtStart() {
        TestFolder folder;
        ScriptedDialogs dialogs;
        WriteSetting("", "ZubiDecompRel1", "1");
        // One valid colour and one negative one: 255 must be taken as it is, while -5 must give
        // 0xFF00FF.
        WriteSetting("Color", "NormalBackColor", "255");
        WriteSetting("Color", "PlayPosIndiColor", "-5");
        // Both globals start at -1, which neither check expects, so a start that leaves them alone
        // fails the test.
        NormalBackColor = -1;
        PlayPosIndiColor = -1;
        const std::unique_ptr<MainFrm> window = Main();
        QVERIFY(window != nullptr);
        QCOMPARE(NormalBackColor, 255);
        QCOMPARE(PlayPosIndiColor, 0xFF00FF);
        // Reading the colours writes nothing back.
        QCOMPARE(ReadSetting("Color", "SelectBackColor", "absent"), std::string("absent"));
    }

    // The sound line follows an output that appears later, and one that goes again, in its colours.
    void noSoundOutputShowsDeviceFailedUntilOneAppears() {
        TestFolder folder;
        ScriptedDialogs dialogs;
        // Must be set before Main(), which tries to open the output during the start.
        device->NoDevice = true;
        WriteSetting("", "ZubiDecompRel1", "1");
        dialogs.ExpectMsgBox(
            "There is an error initializing Sound Driver\n"
            "Check whether another application is using sound driver exclusively.\n"
            "If yes, put that off and then and then run this program again.\n\n"
            "Other wise, if this problem persists you may need to reinstall DirectX7 or Sound Card's "
            "Driver\r\n\r\n");
        const std::unique_ptr<MainFrm> window = Main();
        QVERIFY(window != nullptr);
        QVERIFY(dialogs.AllAnswered());
        QCOMPARE(ReadSetting("", "DirectXInstalled", ""), std::string("DirectX-0-0"));
        // A start without sound still gives a window; any value below 1 counts as no driver.
        QVERIFY(SoundDriver < 1);
        QCOMPARE(window->SoundStatusLbl->text(), QString("Device Failed:"));
        QCOMPARE(window->SoundStatusLbl->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // The colour of an ordinary label is the reference for the "Ready" state. It must differ
        // from red, or the comparison after the output appears would prove nothing.
        const QColor headText = window->Label5->palette().color(QPalette::WindowText);
        QVERIFY(headText != QColor(255, 0, 0));

        // The output appears without a new start, and the checks follow directly with no wait for
        // events, so the window must have been updated by the time this call returns.
        device->SetDevicePresent(true);
        QCOMPARE(SoundDriver, 1);
        QCOMPARE(window->SoundStatusLbl->text(), QString("Ready"));
        QCOMPARE(window->SoundStatusLbl->palette().color(QPalette::WindowText), headText);
        device->SetDevicePresent(false);
        QCOMPARE(window->SoundStatusLbl->text(), QString("Device Failed:"));
        QCOMPARE(window->SoundStatusLbl->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(dialogs.AllAnswered());
    }

    void unwritableProgramFolderEndsStartCleanly() {
        TestFolder folder;
        ScriptedDialogs dialogs;
        // This folder is never made, so the program folder does not exist when the start tries to
        // use it.
        const std::string missing = folder.File("gone");
        platform::SetProgramFolder(missing);
        dialogs.ExpectMsgBox("The program folder cannot be written to:\r\n" + missing +
                             "\r\nPlease install the program in a folder you can write to.");
        QVERIFY(Main() == nullptr);
        QVERIFY(dialogs.AllAnswered());
        QCOMPARE(dialogs.Asked().size(), std::size_t{1});
        // The start must not make the missing program folder on its own.
        QVERIFY(!std::filesystem::exists(missing));
    }

    // A box needs a thread and memory of its own: without them it would wait for ever or end the program.
    void startThatEndsWithoutRoomForABoxShowsNone() {
        constexpr uint64_t UNLIMITED = platform::ResourceLimits::UNLIMITED;
        // The first case has a limit of 4 with 4 in use, so 4 - 4 = 0 threads are left. The second
        // has no such files and therefore no limit.
        const std::map<std::string, std::map<std::string, std::string>> pidsCgroups = {
            {"no thread to spare", {{"pids/box/pids.max", "4\n"}, {"pids/box/pids.current", "4\n"}}},
            {"threads to spare", {}}};
        for (const auto& [what, files] : pidsCgroups) {
            TestFolder folder;
            // Both limits passed last are unlimited, so the thread count is the only difference
            // between the two cases.
            const FakeMemoryLimits fake(folder, "1:pids:/box\n", files, {UNLIMITED, UNLIMITED});
            ScriptedDialogs dialogs;
            platform::SetProgramFolder(folder.File("gone"));
            // An empty file list doubles as the mark of the case that expects a box. A new case
            // with files would be held to showing none.
            if (files.empty())
                dialogs.ExpectMsgBox("The program folder cannot be written to:\r\n" + folder.File("gone") +
                                     "\r\nPlease install the program in a folder you can write to.");
            QVERIFY2(Main() == nullptr, what.c_str());
            // Unexpected() catches a box shown in the case without threads, where AllAnswered()
            // alone would pass because nothing was expected.
            QVERIFY2(dialogs.AllAnswered() && dialogs.Unexpected() == 0, what.c_str());
        }
    }

    // The start ends all the same, with its message on the terminal, rather than with the box's error.
    void startThatEndsWhileNoBoxCanBeMadeEndsQuietly() {
        TestFolder folder;
        DialogsWithoutMemory dialogs;
        // Puts the throwing dialogs in place for the start, so it has to be made before Main().
        const DialogsStandIn standIn(&dialogs);
        platform::SetProgramFolder(folder.File("gone"));
        bool escaped = false;
        // An exception leaving Main() is turned into a failed check. std::bad_alloc derives from
        // std::exception, so the catch covers what these dialogs throw.
        try {
            QVERIFY(Main() == nullptr);
        } catch (const std::exception&) {
            escaped = true;
        }
        QVERIFY(!escaped);
        // One attempt shows that the start did reach the box, and that it did not try another
        // after the failure.
        QCOMPARE(dialogs.Tried, 1);
    }

    void sampleSongOpensUnderItsName() {
        TestFolder folder;
        ScriptedDialogs dialogs;
        WriteSetting("", "ZubiDecompRel1", "1");
        const std::unique_ptr<MainFrm> window = Main();
        QVERIFY(window != nullptr);
        // Built after Main(), once the start has set SongFolder.
        const std::string sample = SongFolder + "Beautiful Song.QvSng";
        int reads = 0;
        // Takes the place of reading a song file: it counts its calls and fills CurrentSong as a
        // successful load would.
        const SongLoader threeTracks = [&reads](const std::string&) {
            ++reads;
            CurrentSong.Title = "stored title";
            CurrentSong.NumTracks = 3;
            // Tracks are counted from 1, so three tracks need four elements, with index 0 unused.
            // The new song has two, so the third is copied from the first.
            CurrentSong.Tracks.resize(4);
            CurrentSong.Tracks[3] = CurrentSong.Tracks[1];
            return true;
        };
        LoadSampleSong(*window, threeTracks);
        // With no file on the disk the loader must not be called at all.
        QCOMPARE(reads, 0);
        folder.Write("Zubi/Songs/Beautiful Song.QvSng", "song");
        LoadSampleSong(*window, threeTracks);
        QCOMPARE(reads, 1);
        // The name of the file wins over the "stored title" that the loader put into the song.
        QCOMPARE(CurrentSong.Title, std::string("Beautiful Song"));
        QCOMPARE(SongFileName, std::string("Beautiful Song"));
        QCOMPARE(window->windowTitle(), QString("Quorvel Zubi Composer - [Beautiful Song]"));
        QVERIFY(dialogs.Asked().empty());
    }

    void startUpOpensTheSampleSongFromItsFile() {
        TestFolder folder;
        ScriptedDialogs dialogs;
        WriteSetting("", "ZubiDecompRel1", "1");
        std::unique_ptr<MainFrm> window = Main();
        QVERIFY(window != nullptr);
        // The changed cell and tempo are marks that tell the saved song from a new one.
        CurrentSong.Tracks[2].Cells[7] = CELL_BRUSH;
        CurrentSong.Tempo = 400;
        OpenSaveClass().Save_Song(SongFolder + "Beautiful Song.QvSng");
        // The first window goes before the model is reset, and the reset wipes the marks from
        // memory. What the second start shows can then only have come from the file.
        window.reset();
        ResetSongModel();
        window = Main();
        QVERIFY(window != nullptr);
        QCOMPARE(CurrentSong.Title, std::string("Beautiful Song"));
        QCOMPARE(SongFileName, std::string("Beautiful Song"));
        QCOMPARE(CurrentSong.Tempo, 400);
        // The stored tempo of 400 shows as 125 on the slider. The new song lasts 120 sec at 100%,
        // so this one lasts 120 / 1.25 = 96 sec.
        QCOMPARE(window->TempoSlider->value(), 125);
        QCOMPARE(window->SngDurLbl->text(), QString("96 sec"));
        QCOMPARE(CurrentSong.Tracks[2].Cells[7], int32_t{CELL_BRUSH});
        QVERIFY(dialogs.Asked().empty());
    }

    void failedSampleSongLeavesNewSongWithoutFileName() {
        TestFolder folder;
        ScriptedDialogs dialogs;
        WriteSetting("", "ZubiDecompRel1", "1");
        const std::unique_ptr<MainFrm> window = Main();
        folder.Write("Zubi/Songs/Beautiful Song.QvSng", "damaged");
        // Spoils the model and then reports failure, so the checks show that the new song is put
        // back: two tracks again instead of 0, and its own title.
        LoadSampleSong(*window, [](const std::string&) {
            CurrentSong.NumTracks = 0;
            return false;
        });
        QVERIFY(SongFileName.empty());
        QCOMPARE(CurrentSong.NumTracks, 2);
        QCOMPARE(CurrentSong.Title, std::string("New song"));
        // Expected only for the second failure. A loader that returns false shows no box, while
        // the text of an exception becomes the second line of one.
        dialogs.ExpectMsgBox("Error Opening sample song file\r\ndisk went away");
        LoadSampleSong(*window,
                       [](const std::string&) -> bool { throw std::runtime_error("disk went away"); });
        QVERIFY(dialogs.AllAnswered());
        // Counts both loads, which confirms that the first failure was silent.
        QCOMPARE(dialogs.Asked().size(), std::size_t{1});
        QVERIFY(SongFileName.empty());
    }
};

// Provides a main that makes the QApplication before the tests run, as widgets and qApp need one.
// The moc include after it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(ComposerMainTest)
#include "ComposerMainTest.moc"
