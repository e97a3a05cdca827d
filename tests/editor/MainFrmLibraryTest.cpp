#include <QTest>
#include <optional>

#include "LibraryFolders.h"
#include "ModalAnswer.h"
#include "PlayingWindow.h"
#include "PointerMoves.h"
#include "SongSetup.h"
#include "StandIn.h"
#include "core/Startup.h"
#include "library/BeatSelFrm.h"
#include "library/PictureGrid.h"
#include "library/StarSelFrm.h"
#include "platform/AtomicFile.h"
#include "platform/BmpFile.h"
#include "platform/PictureFile.h"
#include "qtdesktop/QtPictureReader.h"
#include "sound/StarFile.h"
#include "sound/WaveFile.h"

namespace {

// The second row of the grid, where the pointer points.
constexpr int ROW_TOP = 20 + 46;
constexpr uint32_t GREEN = 0x00FF00;
constexpr uint32_t BLUE = 0x0000FF;

void MakeBeat(const std::string& name, uint32_t rgb) {
    SaveWaveFile(WaveBuffer{16, 1, 22050, Samples(2206, 2000), {}, 2205}, BeatFolder + name + ".wav");
    platform::WriteFileAtomically(BeatFolder + name + ".bmp",
                                  platform::BmpBytes(Picture::Filled(32, 32, rgb)));
}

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

void ClickSecondItem(PictureGrid* grid) {
    QTest::mouseClick(grid->ShowAllPic, Qt::LeftButton, Qt::NoModifier, QPoint(45 + 16, 5 + 16));
}

}  // namespace

class MainFrmLibraryTest : public QObject, PlayingWindow {
    Q_OBJECT

    std::unique_ptr<LibraryFolders> libraryFolders;
    platform::QtPictureReader reader;
    std::optional<StandIn<platform::PictureFileReader>> readerInPlace;

    // Shows the track's button under the pointer, as resting on the beat (x 20) or star (x 60) box does.
    void HoverTrack2(int x) {
        const int inset = window->TrackTitlePic->Inset();
        MovePointerOver(window->TrackTitlePic, QPoint(x + inset, ROW_TOP + 20 + inset));
    }

    // The colour of the beat (x 7) or star (x 47) box of the second row's title strip.
    int64_t BoxColour(int x) { return window->TrackTitlePic->Point(x + 10, ROW_TOP + 7 + 10); }

private slots:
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

    void cleanup() {
        readerInPlace.reset();
        libraryFolders.reset();
        TearDown();
    }

    void beatButtonChoosesTheBeatOfThatTrack() {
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
        QCOMPARE(CurrentSong.Tracks[1].Beat.Name, std::string());
        QVERIFY(window->SelBeatBtn->isHidden());
        // The strip shows the new beat, and the star is ready to preview on it.
        QCOMPARE(BoxColour(7), int64_t{0xFF0000});
        QVERIFY(CurrentSong.Tracks[2].Star.PreviewValid);
        QVERIFY(SongModified);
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

QTEST_MAIN(MainFrmLibraryTest)
#include "MainFrmLibraryTest.moc"
