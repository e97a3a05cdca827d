/*
 * Drives the beat selection window as a user would and checks what it leaves in the song, the beat
 * folder and the settings. Each test starts from a folder with three beats, queues the message
 * boxes, inputs and file choices it expects, and hands WithWindow a list of steps. The steps run
 * while the window is open for track 2 and copy what they see into locals, which are compared
 * after it has closed. Queued answers are consumed in order, so they must be listed in the order
 * the clicks raise them. The song, the settings and the static TipsShown flag outlive a window, so
 * they are set afresh before each test.
 */
#include <QApplication>
#include <QTest>
#include <filesystem>

#include "LibraryWindowFixture.h"
#include "ModalAnswer.h"
#include "core/Settings.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"
#include "library/BeatSelFrm.h"
#include "library/PictureGrid.h"
#include "sound/WaveFile.h"

namespace {
// Red is in the high byte here, the reverse of the kit's drawing colours; these values are
// compared with Picture::At.
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t GREEN = 0x00FF00;
constexpr uint32_t BLUE = 0x0000FF;
// Ends in a space because the file's path is appended to it.
const char* const ERROR_TITLE = "Error Loading ";

// Stands for a file the user picked, giving both the full path and the bare name, such as
// "Drum.wav". A default FileDialogResult stands for a cancelled dialog instead.
services::FileDialogResult Chosen(const std::string& path) {
    return {false, path, std::filesystem::path(path).filename().string()};
}
}  // namespace

// QObject has to be the first base class for moc. The fixture's members, such as CurrentSong,
// dialogs, folder and hint, are used directly by the tests.
class BeatSelFrmTest : public QObject, LibraryWindowFixture {
    Q_OBJECT

    // Three beats recorded as factory beats by the first listing, and the user's own "snare".
    void MakeLibrary() {
        MakeBeat("bell", RED);
        MakeBeat("Drum", GREEN, 4410);
        // Listing at this point is what makes bell and Drum protected, since they are already on
        // disk. The snare is made afterwards and so can be renamed and deleted. In the grid they
        // are items 1, 2 and 3 in that order.
        BeatLibrary().LoadBeatFiles("");
        // 11025 samples make half a second, which the window shows as "0.5 Sec".
        MakeBeat("snare", BLUE, 11025);
    }

    // Opens the window for track 2 and runs the steps inside it while it is shown.
    void WithWindow(std::function<void(BeatSelFrm*)> steps) {
        // The steps are registered first because they have to run inside OpenBeatSelector. By the
        // time that call returns they are done, so callers can read the locals they filled.
        AnswerNextModal<BeatSelFrm>(std::move(steps));
        OpenBeatSelector(2);
    }

    std::string Library() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(BeatFolder))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order. Sorting goes by character code, so capitals
        // come first: "Drum.bmp" and "QvBeats.ini" stand before "bell.bmp".
        std::sort(names.begin(), names.end());
        std::string all;
        // Each name is followed by a space, the last one too, so expected strings need a trailing
        // space.
        for (const std::string& name : names) all += name + " ";
        return all;
    }

private slots:
    // Qt Test calls init before each test and cleanup after it. SetUp goes first because
    // MakeLibrary needs the fixture's folder.
    void init() {
        SetUp();
        // The flag is static and would carry over from an earlier test, and the tips that the Add
        // tests expect would then not appear.
        BeatSelFrm::TipsShown = false;
        MakeLibrary();
    }
    void cleanup() { TearDown(); }

    void namesItsControlsAndHasATitle() {
        // The starting text is not empty, so the test also fails if the window never opens and the
        // steps never run.
        QString unnamed = "not shown";
        WithWindow(ListUnnamed<BeatSelFrm>(unnamed));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed));
    }

    void chosenBeatGoesIntoTheTrackOnOk() {
        // Both flags are set beforehand so that their clearing by OK can be seen.
        CurrentSong.Tracks[2].Star.PreviewValid = true;
        CurrentSong.Tracks[2].RenderedValid = true;
        std::vector<std::string> shown;
        WithWindow([&](BeatSelFrm* w) {
            shown.push_back(w->Grid->NmLbl->text().toStdString());
            ClickItem(w->Grid->ShowAllPic, 3);
            shown.push_back(w->Grid->NmLbl->text().toStdString());
            shown.push_back(w->DurLbl->text().toStdString());
            QTest::mouseClick(w->OkBtn, Qt::LeftButton);
        });
        // The track had no beat: the first is shown; the click selects and plays the third at once.
        QCOMPARE(shown, (std::vector<std::string>{"bell", "snare", "0.5 Sec"}));
        QVERIFY(Played("Playing Beat"));
        const TrackInfo& track = CurrentSong.Tracks[2];
        QCOMPARE(track.Beat.Name, std::string("snare"));
        QVERIFY(track.Beat.Loaded);
        QCOMPARE(track.Beat.Wave->Length, 11025);
        QCOMPARE(track.Beat.Picture->At(5, 5), BLUE);
        QVERIFY(SongModified);
        QVERIFY(!track.Star.PreviewValid);
        QVERIFY(!track.RenderedValid);
        // The neighbouring track must stay without a beat.
        QCOMPARE(CurrentSong.Tracks[1].Beat.Name, std::string());
        // OK also stores the grid order: the snare is kept as number 3 in QvBeats.ini.
        QCOMPARE(ReadIniValue("SortOrder", "snare", "", BeatFolder + "QvBeats.ini"), std::string("3"));
    }

    void okOnTheTracksOwnBeatStillClearsItsSounds() {
        // With a beat already on the track, the window opens on that one and not on the first. The
        // grid shows names in lower case, hence "drum".
        CurrentSong.Tracks[2].Beat.Name = "Drum";
        CurrentSong.Tracks[2].RenderedValid = true;
        std::string shown;
        WithWindow([&](BeatSelFrm* w) {
            shown = w->Grid->NmLbl->text().toStdString();
            w->OkBtn_Click();
        });
        QCOMPARE(shown, std::string("drum"));
        // OK counts as a change even when the same beat is chosen again.
        QVERIFY(SongModified);
        QVERIFY(!CurrentSong.Tracks[2].RenderedValid);
    }

    void cancelAndTheCloseBoxChangeNothing() {
        // Both ways out must behave alike, so the same steps run once for each.
        for (bool closeBox : {false, true}) {
            CurrentSong.Tracks[2].Beat.Name = "bell";
            // Removing the file and listing again gives each pass a freshly written order to
            // compare with.
            std::filesystem::remove(BeatFolder + "QvBeats.ini");
            BeatLibrary().LoadBeatFiles("");
            const std::string order = folder->Read("Zubi/Beats/QvBeats.ini");
            WithWindow([&](BeatSelFrm* w) {
                ClickItem(w->Grid->ShowAllPic, 3);
                // Moves the item within the open window only. The file is compared with the
                // earlier copy below, so the new order must be lost on leaving without OK.
                w->Grid->MoveMnu_Click(2);
                if (closeBox) {
                    w->close();
                } else {
                    QTest::mouseClick(w->CancelBtn, Qt::LeftButton);
                }
            });
            QCOMPARE(CurrentSong.Tracks[2].Beat.Name, std::string("bell"));
            QVERIFY(!SongModified);
            QCOMPARE(folder->Read("Zubi/Beats/QvBeats.ini"), order);
            // The layout mode is the exception and is stored even on cancel; "unset" would come
            // back if nothing had been written.
            QCOMPARE(ReadSetting("BeatWindow", "Advanced", "unset"), std::string("0"));
        }
    }

    void layoutSwitchIsKeptForTheNextOpening() {
        int simpleWidth = 0, advancedWidth = 0;
        WithWindow([&](BeatSelFrm* w) {
            simpleWidth = w->width();
            // Only the button leading to the other layout is visible: AdvBtn[1] switches to the
            // advanced layout and AdvBtn[0] back to the simple one.
            QVERIFY(w->AdvBtn[1]->isVisible() && !w->AdvBtn[0]->isVisible());
            // In the simple layout the Add button lies beyond the window's right edge, so widening
            // from 518 to 616 is what brings it into view.
            QVERIFY(w->AddBtn->x() >= simpleWidth);
            QTest::mouseClick(w->AdvBtn[1], Qt::LeftButton);
            advancedWidth = w->width();
            QVERIFY(w->AdvBtn[0]->isVisible() && !w->AdvBtn[1]->isVisible());
            QVERIFY(w->AddBtn->x() + w->AddBtn->width() <= advancedWidth);
            w->CancelBtn_Click();
        });
        QCOMPARE(simpleWidth, 518);
        QCOMPARE(advancedWidth, 616);
        QCOMPARE(ReadSetting("BeatWindow", "Advanced", ""), std::string("1"));
        // A second window must open in the stored mode without being told.
        WithWindow([&](BeatSelFrm* w) {
            QCOMPARE(w->AdvancedMode, 1);
            QTest::mouseClick(w->AdvBtn[0], Qt::LeftButton);
            QCOMPARE(w->width(), 518);
            w->CancelBtn_Click();
        });
        QCOMPARE(ReadSetting("BeatWindow", "Advanced", ""), std::string("0"));
    }

    void gridFrameIsPaintedWholeAfterTheLayoutSwitch() {
        // As with the control names, this text stays and fails the test unless the steps replace
        // it.
        QString unpainted = "not shown";
        WithWindow([&](BeatSelFrm* w) { unpainted = UnpaintedGridEdgeAfterLayoutSwitch(w); });
        QVERIFY2(unpainted.isEmpty(), qPrintable(unpainted));
    }

    void factoryBeatsCannotBeRenamedOrDeleted() {
        // Item 2 is the protected Drum. Rename is refused before a name is asked for, as no input
        // box is queued; Delete is refused without a question.
        dialogs->ExpectMsgBox("This file is original from Quorvel\r\ndrum\r\nRenaming not allowed");
        dialogs->ExpectMsgBox("This file is original from Quorvel\r\nCan not delete it");
        const std::string before = Library();
        WithWindow([&](BeatSelFrm* w) {
            ClickItem(w->Grid->ShowAllPic, 2);
            QTest::mouseClick(w->RenameBtn, Qt::LeftButton);
            QTest::mouseClick(w->DeleteBtn, Qt::LeftButton);
            w->CancelBtn_Click();
        });
        QCOMPARE(Library(), before);
        // No hint may remain after the window has closed.
        QCOMPARE(hint, std::string(""));
    }

    // Dots and question marks become underscores, so "a.b?c" gives "a_b_c" for picture and wave
    // alike. Blank or empty answers leave everything as it was. A change of case alone is carried
    // out on disk, though the grid goes on showing "snare".
    void renameGivesBothFilesTheTypedName() {
        const struct {
            std::string Answer;
            std::string Library;
            std::string Selected;
        } cases[] = {
            {"a.b?c", "Drum.bmp Drum.wav QvBeats.ini a_b_c.bmp a_b_c.wav bell.bmp bell.wav ", "a_b_c"},
            {"   ", "Drum.bmp Drum.wav QvBeats.ini bell.bmp bell.wav snare.bmp snare.wav ", "snare"},
            {"", "Drum.bmp Drum.wav QvBeats.ini bell.bmp bell.wav snare.bmp snare.wav ", "snare"},
            {"Snare", "Drum.bmp Drum.wav QvBeats.ini Snare.bmp Snare.wav bell.bmp bell.wav ", "snare"},
        };
        for (const auto& c : cases) {
            // The previous case may have renamed the snare, so the folder is rebuilt. QvBeats.ini
            // goes with it, and MakeLibrary again protects only the first two beats.
            std::filesystem::remove_all(BeatFolder);
            std::filesystem::create_directories(BeatFolder);
            MakeLibrary();
            dialogs->ExpectInputBox("Enter the new name", c.Answer);
            std::string selected;
            WithWindow([&](BeatSelFrm* w) {
                ClickItem(w->Grid->ShowAllPic, 3);
                QTest::mouseClick(w->RenameBtn, Qt::LeftButton);
                selected = w->Grid->NmLbl->text().toStdString();
                w->CancelBtn_Click();
            });
            QCOMPARE(QString::fromStdString(Library()), QString::fromStdString(c.Library));
            QCOMPARE(selected, c.Selected);
        }
    }

    void renameToATakenNameKeepsBothBeats() {
        // "BELL" clashes with "bell", so names are compared without regard to case.
        dialogs->ExpectInputBox("Enter the new name", "BELL");
        dialogs->ExpectMsgBox("Error renaming beat\r\nFile already exists");
        const std::string before = Library();
        WithWindow([&](BeatSelFrm* w) {
            ClickItem(w->Grid->ShowAllPic, 3);
            QTest::mouseClick(w->RenameBtn, Qt::LeftButton);
            w->CancelBtn_Click();
        });
        QCOMPARE(Library(), before);
        // Both pictures have the same size, so this cannot tell the beats apart; the waves differ
        // in content and show that neither replaced the other.
        QCOMPARE(folder->Read("Zubi/Beats/bell.bmp").size(), folder->Read("Zubi/Beats/snare.bmp").size());
        QVERIFY(folder->Read("Zubi/Beats/bell.wav") != folder->Read("Zubi/Beats/snare.wav"));
    }

    void deleteAsksAndMovesTheSelection() {
        // The first answer is No and the second Yes, both with the second button as the default,
        // so pressing Enter by habit does not confirm.
        dialogs->ExpectMsgBox("Are you sure to delete this beat\r\nsnare", "", services::ANSWER_NO,
                              services::MsgDefault::Button2);
        dialogs->ExpectMsgBox("Are you sure to delete this beat\r\nsnare", "", services::ANSWER_YES,
                              services::MsgDefault::Button2);
        std::vector<std::string> selected;
        WithWindow([&](BeatSelFrm* w) {
            ClickItem(w->Grid->ShowAllPic, 3);
            QTest::mouseClick(w->DeleteBtn, Qt::LeftButton);
            selected.push_back(w->Grid->NmLbl->text().toStdString());
            QTest::mouseClick(w->DeleteBtn, Qt::LeftButton);
            selected.push_back(w->Grid->NmLbl->text().toStdString());
            w->CancelBtn_Click();
        });
        // After No the snare stays selected. After Yes the last item is gone and the selection
        // falls back to the one before it, drum.
        QCOMPARE(selected, (std::vector<std::string>{"snare", "drum"}));
        QCOMPARE(Library(), std::string("Drum.bmp Drum.wav QvBeats.ini bell.bmp bell.wav "));
    }

    void missingSelectionIsExplained() {
        // Discards the beats that init made, so the window opens with nothing to select.
        std::filesystem::remove_all(BeatFolder);
        std::filesystem::create_directories(BeatFolder);
        dialogs->ExpectMsgBox("Select a Beat first");
        dialogs->ExpectMsgBox("Select a beat to rename");
        dialogs->ExpectMsgBox("Select a beat to delete");
        std::string note;
        WithWindow([&](BeatSelFrm* w) {
            note = w->NoteLbl->text().toStdString();
            QTest::mouseClick(w->TestPlayBtn, Qt::LeftButton);
            w->RenameBtn_Click();
            w->DeleteBtn_Click();
            // Three boxes are queued for the three buttons above, so OK without a selection closes
            // the window silently and leaves the track alone.
            QTest::mouseClick(w->OkBtn, Qt::LeftButton);
        });
        QCOMPARE(note, std::string("No beat file found"));
        QVERIFY(!SongModified);
        QCOMPARE(CurrentSong.Tracks[2].Beat.Name, std::string());
    }

    void addCopiesTheWaveAndPictureUnderAFreeName() {
        const std::string source = folder->File("Drum.wav");
        // 99225 samples at 22050 a second are 4.5 seconds, above the limit of 3, which brings up
        // the trimming message.
        SaveWaveFile(WaveBuffer{16, 1, 22050, Samples(99225 + 1, 5), {}, 99225}, source);
        const std::string picture = folder->File("pics/face.bmp");
        std::filesystem::create_directories(folder->File("pics"));
        platform::WriteFileAtomically(picture, platform::BmpBytes(Picture::Filled(16, 16, RED)));
        dialogs->ExpectMsgBox("Select a .wav file to add as a new beat");
        dialogs->ExpectFileDialog("Please select a .wav file to use", Chosen(source));
        dialogs->ExpectMsgBox(
            "The duration of the beat should be less then 3 seoncds\r\nThis file is 4.5 seconds\r\nThis will "
            "be "
            "trimmed to 3 seconds");
        dialogs->ExpectMsgBox("Now select a picture (32x32) file to use for this new beat");
        dialogs->ExpectFileDialog("Please select a picture file (32x32) to use", Chosen(picture));
        dialogs->ExpectMsgBox(
            "A beat with this name already exists\r\ndrum\r\nThis new beat is added with a new "
            "name\r\nnew1drum");
        // The tips are given once a run: the second Add asks only for the files.
        dialogs->ExpectFileDialog("Please select a .wav file to use", Chosen(source));
        dialogs->ExpectMsgBox(
            "The duration of the beat should be less then 3 seoncds\r\nThis file is 4.5 seconds\r\nThis will "
            "be "
            "trimmed to 3 seconds");
        dialogs->ExpectFileDialog("Please select a picture file (32x32) to use", Chosen(picture));
        dialogs->ExpectMsgBox(
            "A beat with this name already exists\r\ndrum\r\nThis new beat is added with a new "
            "name\r\nnew2drum");
        std::vector<std::string> selected;
        // Starts as true so that the check below fails unless the steps really read the flag.
        bool protectedNew = true;
        WithWindow([&](BeatSelFrm* w) {
            QTest::mouseClick(w->AddBtn, Qt::LeftButton);
            selected.push_back(w->Grid->NmLbl->text().toStdString());
            // The new beat is selected right after Add, so SelIndex points to it. Added beats must
            // not be protected, or the user could never remove them.
            protectedNew = w->Beats.IsProtected[w->Beats.SelIndex];
            QTest::mouseClick(w->AddBtn, Qt::LeftButton);
            selected.push_back(w->Grid->NmLbl->text().toStdString());
            selected.push_back(w->DurLbl->text().toStdString());
            w->CancelBtn_Click();
        });
        // Drum is taken, so the first copy becomes new1drum; the second finds that taken too and
        // becomes new2drum. Its length shows as 3.0 seconds.
        QCOMPARE(selected, (std::vector<std::string>{"new1drum", "new2drum", "3.0 Sec"}));
        QVERIFY(!protectedNew);
        // The stored file equals the source byte for byte, so trimming affects the beat as loaded
        // and not the copy on disk.
        QCOMPARE(folder->Read("Zubi/Beats/New1Drum.wav"), folder->Read("Drum.wav"));
        // The wave and picture folders are remembered separately, each with a closing slash.
        QCOMPARE(ReadSetting("", "WavFileSelPath", ""), folder->Path() + "/");
        QCOMPARE(ReadSetting("", "PictureSelectPath", ""), folder->File("pics/"));
        QCOMPARE(LoadItemPicture(BeatFolder + "New2Drum.bmp").At(3, 3), RED);
        // Beyond the chosen 16 x 16 the stored picture is the picture box's own ground.
        QVERIFY(LoadItemPicture(BeatFolder + "New2Drum.bmp").At(20, 20) != RED);
    }

    // A file the reader refuses shows the reader's message alone; one it reads without a sound frame in it
    // shows the window's own.
    void addRefusesWhatTheWaveReaderRefuses() {
        // A hundred letters contain no data chunk, so the reader itself refuses the file and names
        // its path in the box's title.
        folder->Write("noise.wav", std::string(100, 'x'));
        // Two bytes are half of a 16-bit stereo frame, which takes four, so there is no whole
        // frame to play.
        folder->Write("silent.wav", RiffWaveHeader(16, 2, 44100, 0) + std::string(2, '\0'));
        dialogs->ExpectMsgBox("Select a .wav file to add as a new beat");
        dialogs->ExpectFileDialog("Please select a .wav file to use", Chosen(folder->File("noise.wav")));
        dialogs->ExpectMsgBox("The String 'Data' - is not found", ERROR_TITLE + folder->File("noise.wav"));
        dialogs->ExpectMsgBox("Select a .wav file to add as a new beat");
        dialogs->ExpectFileDialog("Please select a .wav file to use", Chosen(folder->File("silent.wav")));
        dialogs->ExpectMsgBox("Failed to load wav file");
        // Cancelling the file dialog ends Add silently and keeps the tips for the next try.
        dialogs->ExpectMsgBox("Select a .wav file to add as a new beat");
        dialogs->ExpectFileDialog("Please select a .wav file to use", services::FileDialogResult{});
        const std::string before = Library();
        WithWindow([&](BeatSelFrm* w) {
            w->AddBtn_Click();
            w->AddBtn_Click();
            w->AddBtn_Click();
            w->CancelBtn_Click();
        });
        QCOMPARE(Library(), before);
        // Neither a refused file nor a cancelled dialog may change the remembered folder.
        QCOMPARE(ReadSetting("", "WavFileSelPath", "unset"), std::string("unset"));
        // The flag is still false after three failed tries, which is why the first tip is queued
        // three times above.
        QVERIFY(!BeatSelFrm::TipsShown);
    }

    void hintsFollowThePointer() {
        std::vector<std::string> seen;
        WithWindow([&](BeatSelFrm* w) {
            // The wide layout brings the Add button inside the window, where the pointer can reach
            // it.
            w->SetAdvancedMode(1);
            for (QWidget* control : std::initializer_list<QWidget*>{w->AddBtn, w->RenameBtn, w->OkBtn,
                                                                    w->Grid->ShowAllPic, w->NoteLbl}) {
                QTest::mouseMove(control, QPoint(3, 3));
                QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), control->mapToGlobal(QPointF(3, 3)),
                                 Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                // Sending the event directly delivers it to the control at once, so the hint can
                // be read on the next line whatever the real pointer does.
                QApplication::sendEvent(control, &move);
                seen.push_back(hint);
            }
            w->CancelBtn_Click();
        });
        // The note label has no hint of its own, so moving onto it must clear the one the grid
        // left behind.
        QCOMPARE(seen, (std::vector<std::string>{"Adds more beats with your wav file", "Renames the beat",
                                                 "Click Ok after choosing a beat",
                                                 "Click on a picture to choose a beat", ""}));
    }
};

QTEST_MAIN(BeatSelFrmTest)
#include "BeatSelFrmTest.moc"
