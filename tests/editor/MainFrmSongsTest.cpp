/*
 * Tests for the New, Open, Save and title commands of the song window, run against real files in a
 * song folder made for each test. A test queues the answers for the library window and the message
 * boxes first, then clicks the command, which works through them before it returns. The outcome is
 * read from the shared CurrentSong, SongFileName and SongModified, from the window's labels and
 * from the files on disk. Much of it guards against losing work: changed songs are asked about,
 * other songs are not replaced unasked, and failed saves leave the old file whole.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "FileSizeLimit.h"
#include "LibraryFolders.h"
#include "ModalAnswer.h"
#include "ModalWatch.h"
#include "PlayingWindow.h"
#include "SongQuestions.h"
#include "SongSetup.h"
#include "WaveTestData.h"
#include "WidgetInput.h"
#include "core/Startup.h"
#include "songs/EnterTitleFrm.h"
#include "songs/SongSelFrm.h"

namespace {

void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

// The song library window of the next command: checks and answers it from inside its modal show. A
// window the answer left open is cancelled, so a failing check cannot leave the test waiting.
void InLibrary(std::function<void(SongSelFrm*)> answer) {
    // The answer is moved into the queued script because it runs later, inside the click, when
    // this function has long returned.
    AnswerNextModal<SongSelFrm>([answer = std::move(answer)](SongSelFrm* library) {
        answer(library);
        if (library->isVisible()) library->reject();
    });
}

void TypeAndOk(SongSelFrm* library, const QString& name) {
    Retype(library->SongNameTxt, name);
    Click(library->OkBtn);
}

void PickAndOk(SongSelFrm* library, const QString& name) {
    // A name that is not listed ends this helper before OK is clicked; InLibrary then cancels the
    // window that is still open.
    QVERIFY2(ClickRow(library->SngNmLst, name), qPrintable(name + " is not listed"));
    Click(library->OkBtn);
}

// The frames of a sound, left then right, without what its arrays may hold beyond them.
Samples BothChannels(const WaveBuffer& wave) {
    // Length bounds both copies: a recording of 2000 frames gives 2000 left samples followed by
    // 2000 right ones.
    Samples samples = Frames(wave.LeftData, wave.Length);
    const Samples right = Frames(wave.RightData, wave.Length);
    samples.insert(samples.end(), right.begin(), right.end());
    return samples;
}

std::string Saved(const std::string& title) { return "Good!\r\nYour song \"" + title + "\" is saved"; }

// The question before a changed song is given up, as the close question words it.
std::string DropQuestion(const std::string& title, const std::string& lastLine) {
    return "Your song is changed, you need to save it\r\n" + title + "\r\n" + lastLine;
}

// Only this last line tells the question of New from that of Open.
constexpr const char* NEW_LAST_LINE = "Start a new song with out saving?";
constexpr const char* OPEN_LAST_LINE = "Open another song with out saving?";

}  // namespace

class MainFrmSongsTest : public QObject, PlayingWindow {
    Q_OBJECT

    std::unique_ptr<LibraryFolders> folders;

    // Gives the raw bytes without loading the song, so files that are no songs can be compared
    // too.
    std::string SongBytes(const std::string& name) const {
        return folder->Read("Zubi/Songs/" + name + ".QvSng");
    }
    // Writes the file without the composer's help. Any bytes will do where only the name matters.
    void PutSong(const std::string& name, const std::string& bytes) const {
        folder->Write("Zubi/Songs/" + name + ".QvSng", bytes);
    }

    // Calls the mouse handlers with pixels worked out from the grid: cells are 3 wide, rows 46
    // high below a strip of 20, and the last 20 moves the point well inside the row. With TopTrack
    // 1 and LeftCell 0, track 2 and cells 100 to 130 give y = 86 and x from 300 to 390.
    void PaintWithTheMouse(int track, int firstCell, int lastCell) {
        const float y = static_cast<float>(20 + 46 * (track - window->TopTrack) + 20);
        window->TrackPic_MouseDown(1, 0, static_cast<float>(3 * (firstCell - window->LeftCell)), y);
        window->TrackPic_MouseMove(1, 0, static_cast<float>(3 * (lastCell - window->LeftCell)), y);
        window->TrackPic_MouseUp(1, 0, 0, 0);
    }

    // The message box that ends a save comes up inside this click, so callers must expect it
    // before they call.
    void SaveAs(const QString& name) {
        InLibrary([name](SongSelFrm* library) { TypeAndOk(library, name); });
        Click(window->SaveBtn);
    }

    // Saves the song as name, gives its file another name behind the program's back and opens the song
    // listed as listed.
    void SaveRenameAndOpen(const std::string& name, const std::string& renamed, const QString& listed) {
        dialogs->ExpectMsgBox(Saved(name));
        SaveAs(QString::fromStdString(name));
        std::filesystem::rename(SongFolder + name + ".QvSng", SongFolder + renamed);
        // Clears the song in memory, so what the caller checks afterwards must have come from the
        // renamed file.
        NewSong();
        InLibrary([listed](SongSelFrm* library) { PickAndOk(library, listed); });
        Click(window->OpenBtn);
    }

private slots:
    void init() {
        SetUp();
        folders = std::make_unique<LibraryFolders>();
        // The folder starts empty, which the checks that count files rely on.
        std::filesystem::create_directories(SongFolder);
        Open();
    }

    void cleanup() {
        // Taken down in the reverse order of init.
        folders.reset();
        TearDown();
    }

    // Made, saved, replaced by a new song, opened again: every track and cell as it was.
    void savedSongOpensAgainAsItWas() {
        PaintWithTheMouse(1, 5, 40);
        PaintWithTheMouse(2, 100, 130);
        // Puts a different kind of cell in the middle of the painted run from 100 to 130, so that
        // saving has to keep cell kinds apart.
        CurrentSong.Tracks[2].Cells[120] = CELL_ERASER;
        window->TrackAddBtn_Click();
        GiveRecording(3, 2000);
        Paint(3, 200, 210);
        CurrentSong.Tempo = 400;
        QVERIFY(SongModified);
        // The state to compare with, kept aside because New and Open both replace CurrentSong.
        const SongInfo made = CurrentSong;

        InLibrary([](SongSelFrm* library) {
            QCOMPARE(library->windowTitle(), QString(" Save song"));
            QCOMPARE(library->SongNameTxt->text(), QString("New song"));
            TypeAndOk(library, "Painted");
        });
        dialogs->ExpectMsgBox(Saved("Painted"));
        Click(window->SaveBtn);
        QVERIFY(!SongModified);
        QCOMPARE(SongFileName, std::string("Painted"));
        QCOMPARE(window->windowTitle(), QString("Quorvel Zubi Composer - [Painted]"));

        // No question is expected here, as the save has just cleared the changed mark.
        InLibrary([](SongSelFrm* library) { TypeAndOk(library, "Other"); });
        Click(window->NewBtn);
        // Cell 5 was painted, so finding it empty shows that the old song is gone before it is
        // opened again.
        QCOMPARE(CurrentSong.Tracks[1].Cells[5], int32_t{CELL_EMPTY});

        InLibrary([](SongSelFrm* library) {
            // Only Painted is listed: naming the new song Other wrote no file.
            QCOMPARE(Rows(library->SngNmLst), QStringList{"Painted"});
            PickAndOk(library, "Painted");
        });
        Click(window->OpenBtn);
        QCOMPARE(CurrentSong.NumTracks, made.NumTracks);
        QCOMPARE(CurrentSong.NumCells, made.NumCells);
        QCOMPARE(CurrentSong.Tempo, 400);
        for (int t = 1; t <= made.NumTracks; ++t) {
            QCOMPARE(CurrentSong.Tracks[t].Kind, made.Tracks[t].Kind);
            QCOMPARE(CurrentSong.Tracks[t].Cells, made.Tracks[t].Cells);
        }
        QCOMPARE(BothChannels(CurrentSong.Tracks[3].Beat.Wave), BothChannels(made.Tracks[3].Beat.Wave));
        QCOMPARE(CurrentSong.Title, std::string("Painted"));
        QCOMPARE(window->SngTitleLbl->text(), QString("Painted"));
        QVERIFY(!SongModified);
    }

    void openShowsTheFilesNameAsTitle() {
        // The file was saved with the title Inside and then renamed, so the name on disk must win
        // over the title it was saved with.
        SaveRenameAndOpen("Inside", "Outside.QvSng", "Outside");
        QCOMPARE(CurrentSong.Title, std::string("Outside"));
        QCOMPARE(SongFileName, std::string("Outside"));
    }

    void savingOverAnotherSongAsksFirst() {
        PutSong("Other", "other song");
        struct Case {
            int Answer;
            bool Replaced;
        };
        // No comes first because it must leave the other file untouched for the second pass to ask
        // about again.
        for (const Case& c : {Case{services::ANSWER_NO, false}, Case{services::ANSWER_YES, true}}) {
            SongModified = true;
            // Typed in lower case while the file is Other, so the clash must be found without
            // regard to letter case.
            InLibrary([](SongSelFrm* library) { TypeAndOk(library, "other"); });
            dialogs->ExpectMsgBox(OverwriteQuestion("other"), "", c.Answer, services::MsgDefault::Button2);
            // The saved message is expected only after Yes; after No the save ends without it.
            if (c.Replaced) dialogs->ExpectMsgBox(Saved("other"));
            Click(window->SaveBtn);
            QCOMPARE(SongBytes("Other") != "other song", c.Replaced);
            QCOMPARE(SongModified, !c.Replaced);
        }
        // The song's own file, now in other case, is saved over without a question.
        dialogs->ExpectMsgBox(Saved("OTHER"));
        SaveAs("OTHER");
        QCOMPARE(SongFileName, std::string("OTHER"));
        // Replacing a song in other letter case replaces its file instead of setting a twin beside it.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(SongFolder), {}), 1);
    }

    void newProposesAFreeName() {
        struct Case {
            std::vector<std::string> Files;
            const char* Proposal;
        };
        // The files pile up from case to case. The third one still has "new song" from the second,
        // so with "New Song 1" added the first free name is "New Song 2". The lower case file also
        // shows that letter case does not make a name free.
        const Case cases[] = {{{}, "New Song"}, {{"new song"}, "New Song 1"}, {{"New Song 1"}, "New Song 2"}};
        for (const Case& c : cases) {
            for (const std::string& file : c.Files) PutSong(file, "song");
            // Painting marks the song as changed, which is what brings up the question expected
            // next.
            PaintWithTheMouse(1, 1, 3);
            dialogs->ExpectMsgBox(DropQuestion(CurrentSong.Title, NEW_LAST_LINE), "", services::ANSWER_YES,
                                  services::MsgDefault::Button2);
            QString proposed;
            InLibrary([&proposed](SongSelFrm* library) {
                proposed = library->SongNameTxt->text();
                Click(library->OkBtn);
            });
            Click(window->NewBtn);
            QCOMPARE(proposed, QString(c.Proposal));
            QCOMPARE(CurrentSong.Title, std::string(c.Proposal));
            QCOMPARE(SongFileName, std::string(c.Proposal));
            QCOMPARE(CurrentSong.CreatedBy, std::string("Your name here"));
            QCOMPARE(CurrentSong.NumTracks, 2);
            QCOMPARE(CurrentSong.Tracks[1].Cells[1], int32_t{CELL_EMPTY});
            QVERIFY(!SongModified);
            QCOMPARE(window->SngTitleLbl->text(), QString(c.Proposal));
        }
        // Accepting a proposed name only names the song; no file appears until it is saved.
        QVERIFY(!std::filesystem::exists(SongFolder + "New Song 2.QvSng"));
    }

    // Giving up the changed song and then cancelling the library window loses nothing either.
    void cancelledCommandsChangeNothing() {
        PaintWithTheMouse(1, 1, 3);
        const SongInfo before = CurrentSong;
        // Both questions are queued ahead in the order of the clicks below, New and then Open.
        // Save gives nothing up and asks nothing.
        for (const char* lastLine : {NEW_LAST_LINE, OPEN_LAST_LINE}) {
            dialogs->ExpectMsgBox(DropQuestion(before.Title, lastLine), "", services::ANSWER_YES,
                                  services::MsgDefault::Button2);
        }
        for (QWidget* command :
             {static_cast<QWidget*>(window->NewBtn), static_cast<QWidget*>(window->OpenBtn),
              static_cast<QWidget*>(window->SaveBtn)}) {
            // Yes has already agreed to drop the song at this point, yet Cancel must still keep
            // it.
            InLibrary([](SongSelFrm* library) { Click(library->CancelBtn); });
            Click(command);
        }
        AnswerNextModal<EnterTitleFrm>([](EnterTitleFrm* dialog) {
            Retype(dialog->NameTxt, "Changed");
            Click(dialog->CancelBtn);
        });
        Click(window->SngTitleChgBtn);
        QCOMPARE(CurrentSong.Title, before.Title);
        QCOMPARE(CurrentSong.Tracks[1].Cells, before.Tracks[1].Cells);
        QVERIFY(SongModified);
        // The cancelled save must not have left a file either.
        QVERIFY(std::filesystem::is_empty(SongFolder));
    }

    // A song that failed to open is not saved over its file unless the child picks that name again.
    void failedOpenNeverSavesOverTheBrokenFile() {
        PutSong("Broken", "not a song");
        InLibrary([](SongSelFrm* library) { PickAndOk(library, "Broken"); });
        dialogs->ExpectMsgBox("Failed Loading");
        Click(window->OpenBtn);
        // A failed load leaves a song without tracks that still carries the name of the file,
        // which is why saving it needs care.
        QCOMPARE(CurrentSong.NumTracks, 0);
        QCOMPARE(CurrentSong.Title, std::string("Broken"));
        QCOMPARE(window->SngTitleLbl->text(), QString("Broken"));

        // OK brings up the overwrite question, which is answered No, and Cancel then gives up the
        // save.
        InLibrary([](SongSelFrm* library) {
            QCOMPARE(library->SongNameTxt->text(), QString("Broken"));
            Click(library->OkBtn);
            Click(library->CancelBtn);
        });
        dialogs->ExpectMsgBox(OverwriteQuestion("Broken"), "", services::ANSWER_NO,
                              services::MsgDefault::Button2);
        Click(window->SaveBtn);
        QCOMPARE(SongBytes("Broken"), std::string("not a song"));
    }

    // A disk that fills up half way: the old file stays whole and the song still counts as changed.
    void failedSaveKeepsTheOldFileAndTheChangedMark() {
        dialogs->ExpectMsgBox(Saved("Mine"));
        SaveAs("Mine");
        const std::string old = SongBytes("Mine");
        // Changes the song after its first save, so that old and new contents differ.
        PaintWithTheMouse(1, 1, 600);
        QVERIFY(SongModified);
        dialogs->ExpectMsgBox("Error Saving file\r\nPath/File access error\r\nYour song is not saved");
        {
            // The limit lasts only for this block, so it is lifted before the checks below.
            FileSizeLimit full(1000);
            SaveAs("Mine");
        }
        QCOMPARE(SongBytes("Mine"), old);
        QVERIFY(SongModified);
        // One file means that the failed save left no partial file beside the old one.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(SongFolder), {}), 1);
    }

    // A changed song is asked about before the library window shows: No keeps it and shows nothing more.
    void newAndOpenAskBeforeGivingUpAChangedSong() {
        // Kept is saved with two tracks and with paint on track 1 alone. The checks on the opened
        // song depend on both.
        PaintWithTheMouse(1, 5, 9);
        dialogs->ExpectMsgBox(Saved("Kept"));
        SaveAs("Kept");
        struct Case {
            const char* Name;
            QWidget* Command;
            const char* LastLine;  // nullptr: the song is unchanged, nothing is asked
            int Answer;
            // Empty where the library must not show at all.
            std::function<void(SongSelFrm*)> InLibrary;
            const char* TitleAfter;
        };
        const auto pickKept = [](SongSelFrm* library) { PickAndOk(library, "Kept"); };
        const auto okNew = [](SongSelFrm* library) { Click(library->OkBtn); };
        const Case cases[] = {
            {"new, no", window->NewBtn, NEW_LAST_LINE, services::ANSWER_NO, nullptr, "Mine"},
            {"open, no", window->OpenBtn, OPEN_LAST_LINE, services::ANSWER_NO, nullptr, "Mine"},
            {"new, yes", window->NewBtn, NEW_LAST_LINE, services::ANSWER_YES, okNew, "New Song"},
            {"open, yes", window->OpenBtn, OPEN_LAST_LINE, services::ANSWER_YES, pickKept, "Kept"},
            {"new, unchanged", window->NewBtn, nullptr, 0, okNew, "New Song"},
            {"open, unchanged", window->OpenBtn, nullptr, 0, pickKept, "Kept"},
        };
        // Each pass first builds a song unlike both a new one and Kept: titled Mine, painted on
        // track 2 and with three tracks.
        for (const Case& c : cases) {
            CurrentSong.Title = "Mine";
            PaintWithTheMouse(2, 100, 130);
            // After a No the third track is still there, while after New or Open there are two
            // again, so one is added only when needed.
            if (CurrentSong.NumTracks < 3) window->TrackAddBtn_Click();
            // Set after the painting and the added track, because those count as changes and the
            // unchanged rows need the mark off.
            SongModified = c.LastLine != nullptr;
            const SongInfo before = CurrentSong;
            // The number of questions so far is also the index of the next one, used below to look
            // at its buttons.
            const std::size_t asked = dialogs->Asked().size();
            if (c.LastLine != nullptr) {
                dialogs->ExpectMsgBox(DropQuestion("Mine", c.LastLine), "", c.Answer,
                                      services::MsgDefault::Button2);
            }
            // The rows that ask nothing carry 0, which is not No, so they go on to the library as
            // well.
            const bool goesOn = c.Answer != services::ANSWER_NO;
            // Checks that the library shows exactly when the command goes on, and answers it
            // there.
            QCOMPARE(ShowsModal<SongSelFrm>([&] { Click(c.Command); }, c.InLibrary), goesOn);
            QCOMPARE(dialogs->Asked().size(), asked + (c.LastLine != nullptr ? 1 : 0));
            if (c.LastLine != nullptr)
                QVERIFY(dialogs->Asked()[asked].Buttons == services::MsgButtons::YesNo);
            QCOMPARE(CurrentSong.Title, std::string(c.TitleAfter));
            QCOMPARE(SongModified, !goesOn);
            const bool kept = !goesOn;
            // A new song and Kept both have two tracks, so a count of three can only be the song
            // that was kept.
            QCOMPARE(CurrentSong.NumTracks, kept ? before.NumTracks : 2);
            QCOMPARE(CurrentSong.Tracks[2].Cells == before.Tracks[2].Cells, kept);
            if (kept) QCOMPARE(Hint(), QString("Song changed - Please save if you need it"));
        }
    }

    void titleAndAuthorChangeFromTheButtonAndTheLabels() {
        struct Case {
            const char* How;
            std::function<QWidget*()> Control;
            const char* Title;
            const char* Author;
            const char* Shown;
        };
        SongFileName = "New song";
        // Each row starts from the result of the one before. The second changes only the letter
        // case of the title and the third only the author, and either must count as a change. The
        // last shows a colon in the title being turned into an underscore.
        const Case cases[] = {
            {"button", [this] { return window->SngTitleChgBtn; }, "Renamed", "Your name here", "Renamed"},
            {"title label", [this] { return window->SngTitleLbl; }, "renamed", "Your name here", "renamed"},
            {"author label", [this] { return window->SngCreateLbl; }, "renamed", "Ann", "renamed"},
            {"caption label", [this] { return window->SngTitle2Lbl; }, "re:named", "Ann", "re_named"},
        };
        for (const Case& c : cases) {
            // Cleared in every pass, so that the mark checked at the end comes from this row's
            // edit.
            SongModified = false;
            AnswerNextModal<EnterTitleFrm>([c](EnterTitleFrm* dialog) {
                QCOMPARE(dialog->CreatedTxt->text(), QString::fromStdString(CurrentSong.CreatedBy));
                Retype(dialog->NameTxt, c.Title);
                Retype(dialog->CreatedTxt, c.Author);
                Click(dialog->OkBtn);
            });
            Click(c.Control());
            QCOMPARE(CurrentSong.Title, std::string(c.Shown));
            // The file keeps its name until the song is saved.
            QCOMPARE(SongFileName, std::string("New song"));
            QCOMPARE(CurrentSong.CreatedBy, std::string(c.Author));
            QCOMPARE(window->SngTitleLbl->text(), QString(c.Shown));
            QCOMPARE(window->SngCreateLbl->text(), QString(c.Author));
            QVERIFY2(SongModified, c.How);
        }
        // OK without a change is no change.
        SongModified = false;
        AnswerNextModal<EnterTitleFrm>([](EnterTitleFrm* dialog) { Click(dialog->OkBtn); });
        Click(window->SngTitleChgBtn);
        QVERIFY(!SongModified);
    }

    // A second composer on the same program folder saves a song of the new title before this one saves.
    void retitledSongAsksBeforeReplacingASongSavedMeanwhile() {
        dialogs->ExpectMsgBox(Saved("Mine"));
        SaveAs("Mine");
        AnswerNextModal<EnterTitleFrm>([](EnterTitleFrm* dialog) {
            Retype(dialog->NameTxt, "Shared");
            Click(dialog->OkBtn);
        });
        Click(window->SngTitleChgBtn);
        // Put there after the new title is chosen and before Save, so the clash can only be found
        // at the time of saving.
        PutSong("Shared", "their song");
        InLibrary([](SongSelFrm* library) {
            QCOMPARE(library->SongNameTxt->text(), QString("Shared"));
            Click(library->OkBtn);
        });
        dialogs->ExpectMsgBox(OverwriteQuestion("Shared"), "", services::ANSWER_NO,
                              services::MsgDefault::Button2);
        Click(window->SaveBtn);
        QCOMPARE(SongBytes("Shared"), std::string("their song"));
        // After No the song keeps its old file name and its changed mark, though its title is
        // already Shared.
        QCOMPARE(SongFileName, std::string("Mine"));
        QVERIFY(SongModified);
    }

    // A song file copied from elsewhere with its extension in other letter case opens, and saving it
    // again replaces that file.
    void songWhoseExtensionDiffersInCaseOpensAndSavesOverItsFile() {
        PaintWithTheMouse(1, 5, 9);
        // Only the extension changes its letter case here; the library must still list the file as
        // Copied.
        SaveRenameAndOpen("Copied", "Copied.qvsng", "Copied");
        QCOMPARE(CurrentSong.Tracks[1].Cells[5], int32_t{CELL_BRUSH});
        QCOMPARE(SongFileName, std::string("Copied"));
        PaintWithTheMouse(1, 20, 22);
        dialogs->ExpectMsgBox(Saved("Copied"));
        SaveAs("Copied");
        // Still one file, and the next check shows it under its own spelling, so saving made no
        // second one ending in .QvSng.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(SongFolder), {}), 1);
        QVERIFY(std::filesystem::exists(SongFolder + "Copied.qvsng"));
    }

    void missingSongFolderIsReportedByTheCommand() {
        // No answer is queued for the library window, as both commands are to report the missing
        // folder instead.
        std::filesystem::remove_all(SongFolder);
        dialogs->ExpectMsgBox("Error Opening file\r\nPath not found");
        Click(window->OpenBtn);
        dialogs->ExpectMsgBox("Error Saving file\r\nPath not found\r\nYour song is not saved");
        Click(window->SaveBtn);
    }
};

QTEST_MAIN(MainFrmSongsTest)
#include "MainFrmSongsTest.moc"
