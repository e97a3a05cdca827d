/*
 * Tests that drive the editor's record button through the recorder window with a scripted capture
 * source and check what reaches the song. A script is queued for the recorder, the click opens it
 * and returns once it is closed, and the script meanwhile delivers frames and ends the recording.
 * The checks then read shared program state such as CurrentSong, SongModified and RecordedWave, so
 * the starting values are set before the click. Finishing must add a track, while cancelling,
 * closing or having no device must leave the song alone.
 */
#include <QPushButton>
#include <QTest>

#include "ManualCaptureSystem.h"
#include "ModalAnswer.h"
#include "PlayingWindow.h"
#include "RenderGuards.h"
#include "editor/GridGeometry.h"
#include "recording/Recd_Frm.h"
#include "services/WaveIn.h"
#include "songfile/OpenSaveClass.h"

namespace {

constexpr int32_t BLOCK_FRAMES = 4410;

// The pixels of one track row of the title strip: a recorded track shows its record button there.
QImage TitleRow(MainFrm& window, int track) {
    return window.TrackTitlePic->Image().copy(0, grid::RowTop(track - window.TopTrack),
                                              window.TrackTitlePic->ScaleWidth(), grid::ROW);
}

}  // namespace

class MainFrmRecordTest : public QObject, PlayingWindow {
    Q_OBJECT

    std::unique_ptr<ManualCaptureSystem> input;

    // Sing and record, with the recorder answered by the script once it shows.
    void SingAndRecord(std::function<void(Recd_Frm*)> script) {
        // The click returns only when the recorder has closed, so the flag and the script may be
        // captured by reference.
        bool shown = false;
        AnswerNextModal<Recd_Frm>([&](Recd_Frm* recorder) {
            shown = true;
            script(recorder);
        });
        QTest::mouseClick(window->TrackAddRecBtn, Qt::LeftButton);
        QVERIFY(shown);
    }

    // Delivers all the frames at once, then one more every 15 ms until the recorder has counted
    // them, giving up after 200 rounds. The recording can therefore be longer than asked: five
    // blocks mean at least 22050 frames.
    void Record(Recd_Frm* recorder, int blocks) {
        input->Deliver(int64_t{blocks} * BLOCK_FRAMES);
        for (int i = 0; i < 200 && recorder->RecordedFrames < blocks * BLOCK_FRAMES; ++i) {
            QTest::qWait(15);
            input->Deliver(1);
        }
    }

private slots:
    void init() {
        SetUp();
        input = std::make_unique<ManualCaptureSystem>();
    }
    void cleanup() {
        input.reset();
        TearDown();
    }

    void finishedRecordingBecomesANewRecordedTrack() {
        for (int32_t driver : {1, 2}) {
            Open();
            SoundDriver = driver;
            CurrentSong.SongWaveValid = true;
            SongModified = false;
            // Taken while the song has two tracks, so row 3 is still blank and can be compared
            // after the recording.
            const QImage emptyRow = TitleRow(*window, 3);
            SingAndRecord([&](Recd_Frm* recorder) {
                Record(recorder, 5);
                QTest::mouseClick(recorder->FinishBtn, Qt::LeftButton);
            });
            QCOMPARE(CurrentSong.NumTracks, 3);
            const TrackInfo& track = CurrentSong.Tracks[3];
            QCOMPARE(track.Kind, int32_t{TRACK_RECORDED});
            QVERIFY(track.Beat.Loaded);
            QVERIFY(!track.RenderedValid);
            QVERIFY(track.Beat.Wave->Length >= 5 * BLOCK_FRAMES);
            QCOMPARE(track.Beat.Wave, RecordedWave);
            // Wave data counts from 1 and the signal from 0: LeftData[1] must equal Signal(0), so
            // no frame is lost at the start.
            for (int32_t i = 1; i <= track.Beat.Wave->Length; ++i) {
                QCOMPARE(track.Beat.Wave->LeftData[i], ManualCaptureSystem::Signal(i - 1).first);
            }
            QVERIFY(!CurrentSong.SongWaveValid);
            QVERIFY(SongModified);
            QVERIFY(TitleRow(*window, 3) != emptyRow);
            QCOMPARE(input->Capturing(), 0);
            QCOMPARE(services::WaveInDevicesOpen(), 0);
            window.reset();
            NewSong();
            input = std::make_unique<ManualCaptureSystem>();
        }
    }

    // The recording stays in the song, so that the child chooses which one to let go before saving.
    void recordingThatMakesTheSongTooBigToOpenAgainIsKeptWithAWarning() {
        Open();
        // Room for the song as it is, not for five blocks of recording more.
        const BudgetGuard budget(150 << 10);
        // The song must fit the budget before recording, or the warning would prove nothing about
        // the recording.
        QVERIFY(OpenSaveClass::OpensAgain(CurrentSong));
        dialogs->ExpectMsgBox(
            "Your song is now too big to open again on this computer\r\n"
            "Delete a recording or some tracks before you save it");
        SingAndRecord([&](Recd_Frm* recorder) {
            Record(recorder, 5);
            QTest::mouseClick(recorder->FinishBtn, Qt::LeftButton);
        });
        QCOMPARE(CurrentSong.NumTracks, 3);
        QCOMPARE(CurrentSong.Tracks[3].Beat.Wave, RecordedWave);
    }

    void cancelledOrFailedRecorderAddsNoTrack() {
        Open();
        SongModified = false;
        SingAndRecord([&](Recd_Frm* recorder) {
            Record(recorder, 2);
            QTest::mouseClick(recorder->Cancel_Btn, Qt::LeftButton);
        });
        SingAndRecord([&](Recd_Frm* recorder) {
            Record(recorder, 2);
            recorder->close();
        });
        // Without a device the button is clicked directly, because SingAndRecord insists that the
        // recorder shows.
        input->Devices.clear();
        dialogs->ExpectMsgBox("Failed to create capture buffer\r\nSubscript out of range");
        QTest::mouseClick(window->TrackAddRecBtn, Qt::LeftButton);
        // Covers all three attempts: nothing since the start may have added a track or set the
        // flag.
        QCOMPARE(CurrentSong.NumTracks, 2);
        QVERIFY(!SongModified);
        QCOMPARE(input->Capturing(), 0);
        QCOMPARE(services::WaveInDevicesOpen(), 0);
    }
};

QTEST_MAIN(MainFrmRecordTest)
#include "MainFrmRecordTest.moc"
