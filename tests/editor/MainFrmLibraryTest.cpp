/*
 * Drives the beat, star and song libraries from the main window by simulated clicks and keys, and
 * checks what ends up in the song, on the title strip and on disk. Before each test a beat library
 * and a star library of two items are written, the green one first and the blue one second, so
 * that the second picture can be told by its name and its colour. A library runs as a modal
 * window, so its answer is queued before the click that opens it. That click returns once the
 * library has closed, and the checks follow it.
 */
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <optional>

#include "LibraryFolders.h"
#include "ModalAnswer.h"
#include "ModalWatch.h"
#include "PlayingWindow.h"
#include "PointerMoves.h"
#include "SongQuestions.h"
#include "SongSetup.h"
#include "StandIn.h"
#include "WidgetInput.h"
#include "core/Startup.h"
#include "library/BeatSelFrm.h"
#include "library/PictureGrid.h"
#include "library/StarSelFrm.h"
#include "platform/AtomicFile.h"
#include "platform/BmpFile.h"
#include "platform/PictureFile.h"
#include "qtdesktop/QtPictureReader.h"
#include "songs/SongSelFrm.h"
#include "sound/StarFile.h"
#include "sound/WaveFile.h"

namespace {

// The second row of the grid, where the pointer points.
constexpr int ROW_TOP = 20 + 46;
constexpr uint32_t GREEN = 0x00FF00;
// Read back from the title strip with Point, this comes out as 0xFF0000, the outer bytes swapped.
// Green is the same number in both orders.
constexpr uint32_t BLUE = 0x0000FF;

void MakeBeat(const std::string& name, uint32_t rgb) {
    SaveWaveFile(WaveBuffer{16, 1, 22050, Samples(2206, 2000), {}, 2205}, BeatFolder + name + ".wav");
    platform::WriteFileAtomically(BeatFolder + name + ".bmp",
                                  platform::BmpBytes(Picture::Filled(32, 32, rgb)));
}

// Steps are counted from 1, so two steps need three elements. Step 1 is filled in here and step 2
// keeps its defaults.
void MakeStar(const std::string& name, uint32_t rgb) {
    StarInfo star;
    star.CreatedBy = "Ann";
    star.NumberOfSteps = 2;
    star.Steps.resize(3);
    star.Steps[1] = {1, 0, 100, 0, {}, false};
    SaveStarFile(star, StarFolder + name + ".QvSta");
    platform::WriteFileAtomically(StarFolder + name + ".bmp",
                                  platform::BmpBytes(Picture::Filled(32, 32, rgb)));
}

// Where the second item of a grid is drawn.
const QPoint SECOND_ITEM(45 + 16, 5 + 16);

// The pictures are 32 pixels wide and 40 apart, the first at 5, so the second covers x 45 to 76
// and y 5 to 36. The click lands in its middle, at (61, 21).
void ClickSecondItem(PictureGrid* grid) {
    QTest::mouseClick(grid->ShowAllPic, Qt::LeftButton, Qt::NoModifier, SECOND_ITEM);
}

void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

// Answers the library window of type W with a click on its second picture, then its delete button.
template <typename W>
void DeleteSecondItem() {
    // The caller arranges the answer to the question that the delete button raises. Answered with
    // No, the library stays open, and the Cancel at the end lets the click that opened it return.
    AnswerNextModal<W>([](W* w) {
        ClickSecondItem(w->Grid);
        Click(w->DeleteBtn);
        w->CancelBtn_Click();
    });
}

// A song library the click shows fails the test and is cancelled.
void ClickShowingNoLibrary(QWidget* command) {
    // QVERIFY returns from this helper alone: the failure is recorded, but the calling test runs
    // on.
    QVERIFY(!ShowsModal<SongSelFrm>([command] { Click(command); }));
}

// Answers the song library with the song picked or typed, then the button given, then Cancel.
void InSongLibrary(const QString& song, std::function<QPushButton*(SongSelFrm*)> button) {
    // The callback runs after this function has returned, so it holds its own copies of the song
    // name and the button getter.
    AnswerNextModal<SongSelFrm>([song, button = std::move(button)](SongSelFrm* library) {
        library->SetAdvancedMode(1);
        // To be opened or deleted, a song must stand in the list and is clicked there; to be
        // saved, its name is typed.
        if (library->DialogMode == SongSelFrm::MODE_OPEN) {
            ClickRow(library->SngNmLst, song);
        } else {
            Retype(library->SongNameTxt, song);
        }
        Click(button(library));
        // The button may have closed the library already. If a question answered with No left it
        // open, it would hold up the click that opened it.
        if (library->isVisible()) library->CancelBtn_Click();
    });
}

}  // namespace

class MainFrmLibraryTest : public QObject, PlayingWindow {
    Q_OBJECT

    std::unique_ptr<LibraryFolders> libraryFolders;
    platform::QtPictureReader reader;
    // Holds the address of reader and is declared after it: members are destroyed in reverse
    // order, so reader outlives it even if cleanup does not run.
    std::optional<StandIn<platform::PictureFileReader>> readerInPlace;

    // Shows the track's button under the pointer, as resting on the beat (x 20) or star (x 60) box does.
    void HoverTrack2(int x) {
        // The x and y used in these tests count from the picture inside the frame, while mouse
        // positions count from the widget's corner, so the inset is added. The pointer ends up 20
        // pixels down the second row, which is 46 high.
        const int inset = window->TrackTitlePic->Inset();
        MovePointerOver(window->TrackTitlePic, QPoint(x + inset, ROW_TOP + 20 + inset));
    }

    // The colour of the beat (x 7) or star (x 47) box of the second row's title strip.
    int64_t BoxColour(int x) { return window->TrackTitlePic->Point(x + 10, ROW_TOP + 7 + 10); }

private slots:
    // The folders must exist before the beats and stars are written into them, and the song is set
    // before the window opens and draws it.
    void init() {
        SetUp();
        libraryFolders = std::make_unique<LibraryFolders>();
        readerInPlace.emplace(&reader, platform::PictureReader, platform::SetPictureReader);
        DefaultBeatWave = Tone(2205);
        MakeBeat("bell", GREEN);
        MakeBeat("snare", BLUE);
        MakeStar("hop", GREEN);
        MakeStar("jump", BLUE);
        SetSong(3, 640);
        Open();
    }

    // Undoes init in reverse order, so the picture reader and the library folders are gone before
    // the window's own teardown.
    void cleanup() {
        readerInPlace.reset();
        libraryFolders.reset();
        TearDown();
    }

    void beatButtonChoosesTheBeatOfThatTrack() {
        // Filled in while the library is open and read after the click on SelBeatBtn, which
        // returns only when the library has closed.
        int32_t windowTrack = 0;
        AnswerNextModal<BeatSelFrm>([&](BeatSelFrm* w) {
            windowTrack = w->CurTrackNo;
            ClickSecondItem(w->Grid);
            QTest::mouseClick(w->OkBtn, Qt::LeftButton);
        });
        HoverTrack2(20);
        QVERIFY(!window->SelBeatBtn->isHidden());
        QTest::mouseClick(window->SelBeatBtn, Qt::LeftButton);
        QCOMPARE(windowTrack, 2);
        QCOMPARE(CurrentSong.Tracks[2].Beat.Name, std::string("snare"));
        // The library was opened for track 2, so the track next to it must come out unchanged.
        QCOMPARE(CurrentSong.Tracks[1].Beat.Name, std::string());
        QVERIFY(window->SelBeatBtn->isHidden());
        // The strip shows the new beat, and the star is ready to preview on it.
        QCOMPARE(BoxColour(7), int64_t{0xFF0000});
        QVERIFY(CurrentSong.Tracks[2].Star.PreviewValid);
        QVERIFY(SongModified);
    }

    // Enter, or a double-click on the picture, chooses it as OK does.
    void doubleClickOrEnterChoosesThePicture() {
        struct Case {
            const char* Name;
            bool Beat;
            bool DoubleClick;
        };
        const Case cases[] = {{"beat, double-click", true, true},
                              {"beat, Enter", true, false},
                              {"star, double-click", false, true},
                              {"star, Enter", false, false}};
        for (const Case& c : cases) {
            // Puts the track back to its start. Otherwise the name chosen by the case before would
            // let this one pass without choosing anything.
            InitTrack(2);
            const auto choose = [c](PictureGrid* grid, QWidget* w) {
                if (c.DoubleClick) {
                    DoubleClickAt(grid->ShowAllPic, SECOND_ITEM);
                } else {
                    // Enter takes the picture that is already selected, so this path needs a click
                    // first. The double-click above selects and chooses in one go.
                    ClickSecondItem(grid);
                    PressKeyIn(w, Qt::Key_Return);
                }
                // Left open, it is cancelled: the track then keeps its old item and the check fails.
                if (w->isVisible()) w->close();
            };
            if (c.Beat) {
                AnswerNextModal<BeatSelFrm>([choose](BeatSelFrm* w) { choose(w->Grid, w); });
            } else {
                AnswerNextModal<StarSelFrm>([choose](StarSelFrm* w) { choose(w->Grid, w); });
            }
            HoverTrack2(c.Beat ? 20 : 60);
            Click(c.Beat ? window->SelBeatBtn : window->SelStarBtn);
            const TrackInfo& track = CurrentSong.Tracks[2];
            QVERIFY2((c.Beat ? track.Beat.Name : track.Star.Name) == (c.Beat ? "snare" : "jump"), c.Name);
        }
    }

    // A double-click chooses only a picture: on an empty spot of the grid it selects nothing and leaves
    // the window open, and the double-click on a picture after it chooses that picture.
    void doubleClickOnAnEmptySpotChoosesNothing() {
        // The first picture ends at x 36 and the second starts at 45, so 41 falls between them.
        // The other two spots lie where a third picture and a second row would be, had the library
        // more than two items.
        const std::pair<const char*, QPoint> emptySpots[] = {
            {"between two pictures", QPoint(41, 21)},
            {"past the last picture", QPoint(85 + 16, 21)},
            {"below the pictures", QPoint(21, 45 + 16)},
        };
        for (const bool beat : {true, false}) {
            InitTrack(2);
            const auto choose = [&emptySpots](PictureGrid* grid, QWidget* w) {
                // Selects the first picture, so that the label holds a name which a double-click
                // on an empty spot could wrongly change.
                QTest::mouseClick(grid->ShowAllPic, Qt::LeftButton, Qt::NoModifier, QPoint(5 + 16, 5 + 16));
                const QString chosen = grid->NmLbl->text();
                for (const auto& [where, spot] : emptySpots) {
                    DoubleClickAt(grid->ShowAllPic, spot);
                    QVERIFY2(w->isVisible(), where);
                    QVERIFY2(grid->NmLbl->text() == chosen, where);
                }
                // Choosing also closes the library, which lets the click on the main window's
                // button return.
                DoubleClickAt(grid->ShowAllPic, SECOND_ITEM);
            };
            if (beat) {
                AnswerNextModal<BeatSelFrm>([choose](BeatSelFrm* w) { choose(w->Grid, w); });
            } else {
                AnswerNextModal<StarSelFrm>([choose](StarSelFrm* w) { choose(w->Grid, w); });
            }
            HoverTrack2(beat ? 20 : 60);
            Click(beat ? window->SelBeatBtn : window->SelStarBtn);
            const TrackInfo& track = CurrentSong.Tracks[2];
            QCOMPARE(beat ? track.Beat.Name : track.Star.Name, std::string(beat ? "snare" : "jump"));
        }
    }

    // Enter answers with the button that loses nothing wherever Yes deletes or replaces.
    void everyQuestionWhoseYesDestroysDefaultsToNo() {
        std::filesystem::create_directories(SongFolder);
        // The contents serve as a mark: a delete or an overwrite that went through would leave no
        // file or another text, and keptFile would see it.
        folder->Write("Zubi/Songs/Kept.QvSng", "kept song");
        // The beats count as the child's own: the factory's cannot be deleted at all.
        folder->Write("Zubi/Beats/QvBeats.ini", "[General]\r\nProtected=1\r\n");
        // The second line is the title of the song, so it has to match the one the loop below sets
        // before each case.
        const std::string changed = "Your song is changed, you need to save it\r\nMine\r\n";
        // Question is the exact text expected, Ask does what raises it, and Survived tells whether
        // the thing at stake is still there after No.
        struct Case {
            std::string Question;
            std::function<void()> Ask;
            std::function<bool()> Survived;
        };
        // The flag alone would not do: the painted cell shows that the song itself was not
        // replaced by a new or an opened one.
        const auto songKept = [] { return SongModified && CurrentSong.Tracks[1].Cells[4] == CELL_BRUSH; };
        const auto keptFile = [this] { return folder->Read("Zubi/Songs/Kept.QvSng") == "kept song"; };
        const Case cases[] = {
            {changed + "Close with out saving?", [this] { window->close(); },
             [this, songKept] { return window->isVisible() && songKept(); }},
            {changed + "Start a new song with out saving?", [this] { ClickShowingNoLibrary(window->NewBtn); },
             songKept},
            {changed + "Open another song with out saving?",
             [this] { ClickShowingNoLibrary(window->OpenBtn); }, songKept},
            {"Are you sure to delete this track?\r\nTrack No: 2",
             [this] {
                 // The delete handler takes its track from HoverTrack, so setting that stands in
                 // for pointing at the row.
                 window->HoverTrack = 2;
                 window->TrackDeleteBtn_Click();
             },
             [] { return CurrentSong.NumTracks == 3; }},
            {"Are you sure to delete this beat\r\nsnare",
             [this] {
                 // Queued before the click that opens the library, since that click does not
                 // return while the library is open.
                 DeleteSecondItem<BeatSelFrm>();
                 HoverTrack2(20);
                 Click(window->SelBeatBtn);
             },
             [] { return std::filesystem::exists(BeatFolder + "snare.wav"); }},
            {"Are you sure to delete this Star\r\njump",
             [this] {
                 DeleteSecondItem<StarSelFrm>();
                 HoverTrack2(60);
                 Click(window->SelStarBtn);
             },
             [] { return std::filesystem::exists(StarFolder + "jump.QvSta"); }},
            {"Do you want to delete this song?\r\nKept",
             [this] {
                 // An unsaved song would raise the question about saving first, and the library
                 // would not be reached with the one question expected here.
                 SongModified = false;
                 InSongLibrary("Kept", [](SongSelFrm* library) { return library->DeleteBtn; });
                 Click(window->OpenBtn);
             },
             keptFile},
            {OverwriteQuestion("Kept"),
             [this] {
                 // The name typed is that of the song already on disk, which is what raises the
                 // overwrite question.
                 InSongLibrary("Kept", [](SongSelFrm* library) { return library->OkBtn; });
                 Click(window->SaveBtn);
             },
             keptFile},
        };
        for (const Case& c : cases) {
            // Set anew for each case, because a case may change them: the one that deletes a song
            // clears SongModified.
            CurrentSong.Title = "Mine";
            CurrentSong.Tracks[1].Cells[4] = CELL_BRUSH;
            SongModified = true;
            // The count before the case is also the index of the question it adds, so the checks
            // below look at that question and no earlier one.
            const std::size_t asked = dialogs->Asked().size();
            // The buttons are Yes and No in that order, so Button2 as the default means that Enter
            // answers No.
            dialogs->ExpectMsgBox(c.Question, "", services::ANSWER_NO, services::MsgDefault::Button2);
            c.Ask();
            QVERIFY2(dialogs->Asked().size() == asked + 1, c.Question.c_str());
            QVERIFY2(dialogs->Asked()[asked].Buttons == services::MsgButtons::YesNo, c.Question.c_str());
            QVERIFY2(c.Survived(), c.Question.c_str());
        }
    }

    void starButtonChoosesTheStarAndCancelKeepsIt() {
        AnswerNextModal<StarSelFrm>([&](StarSelFrm* w) {
            ClickSecondItem(w->Grid);
            QTest::mouseClick(w->OkBtn, Qt::LeftButton);
        });
        HoverTrack2(60);
        QTest::mouseClick(window->SelStarBtn, Qt::LeftButton);
        QCOMPARE(CurrentSong.Tracks[2].Star.Name, std::string("jump"));
        QCOMPARE(BoxColour(47), int64_t{0xFF0000});

        // Cleared after the first choice, so that the check at the end shows whether the cancelled
        // library marked the song as changed.
        SongModified = false;
        AnswerNextModal<StarSelFrm>([&](StarSelFrm* w) {
            ClickSecondItem(w->Grid);
            QTest::mouseClick(w->CancelBtn, Qt::LeftButton);
        });
        HoverTrack2(60);
        QTest::mouseClick(window->SelStarBtn, Qt::LeftButton);
        QCOMPARE(CurrentSong.Tracks[2].Star.Name, std::string("jump"));
        QVERIFY(!SongModified);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here,
// after it.
QTEST_MAIN(MainFrmLibraryTest)
#include "MainFrmLibraryTest.moc"
