/*
 * Tests for editing a recorded track from the song window, and for the timer that moves the play
 * marker while a recording sounds. The editor is modal, so each script works inside the click that
 * opens it and copies what it sees into a SeenInEditor for checking afterwards. Play state is
 * shared through PlayStatus, PlayKind and PlayPos, and the tests call the timer handler themselves
 * to make a tick happen at a known moment.
 */
#include <QPushButton>
#include <QTest>

#include "ModalAnswer.h"
#include "PlayingWindow.h"
#include "PointerMoves.h"
#include "SongSetup.h"
#include "kit/ImageBox.h"
#include "kit/ShapeBox.h"
#include "recording/RecdEditFrm.h"

namespace {

// The second row of the grid, where track 2 stands.
constexpr int ROW_TOP = 20 + 46;

// Each starting value is one the checks reject, so a script that never ran makes the test fail.
struct SeenInEditor {
    int32_t Track = -1;
    int32_t Length = -1;
    bool PointerShown = false;
    int PointerX = -1;
    bool SongMarkerShown = true;
    QString Status;
};

}  // namespace

class MainFrmRecordingEditorTest : public QObject, PlayingWindow {
    Q_OBJECT

    // Shows the record button of track 2 under the pointer and clicks it; the editor, once shown, is
    // handed to `inEditor`, which must close it.
    void ClickRecordButton(std::function<void(RecdEditFrm*)> inEditor) {
        // The inset is added because the mouse position counts from the widget's edge and not from
        // its drawing: with an inset of 2 the pointer goes to (42, 78).
        const int inset = window->TrackTitlePic->Inset();
        MovePointerOver(window->TrackTitlePic, QPoint(40 + inset, ROW_TOP + 10 + inset));
        QVERIFY(!window->SelRecdBtn->isHidden());
        // Queued before the click, which does not return until the editor closes.
        AnswerNextModal<RecdEditFrm>(std::move(inEditor));
        QTest::mouseClick(window->SelRecdBtn, Qt::LeftButton);
    }

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void recordButtonEditsTheTrackAndOnlyOkKeepsTheEdit() {
        for (const bool ok : {true, false}) {
            NewSong();
            GiveRecording(2, 1000);
            // Set by hand so that the test can see OK clear it and Cancel leave it.
            CurrentSong.Tracks[2].RenderedValid = true;
            SongModified = false;
            Open();
            SeenInEditor seen;
            ClickRecordButton([&](RecdEditFrm* editor) {
                seen.Track = editor->CurTrackNo;
                seen.Length = editor->EditWave.Length;
                // This cut takes 50 frames off the edited wave, so 1000 become 950 in the song if
                // OK follows.
                QTest::mouseClick(editor->CutImg[1], Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
                QTest::mouseClick(ok ? static_cast<QWidget*>(editor->OkBtn) : editor->CancelBtn,
                                  Qt::LeftButton);
            });
            QCOMPARE(seen.Track, 2);
            QCOMPARE(seen.Length, 1000);
            const TrackInfo& track = CurrentSong.Tracks[2];
            QCOMPARE(track.Beat.Wave->Length, ok ? 950 : 1000);
            QCOMPARE(track.RenderedValid, !ok);
            QCOMPARE(SongModified, ok);
            // The editor is gone, the sound it played is stopped and the buttons are hidden.
            QVERIFY(window->recdEditFrm == nullptr);
            QCOMPARE(PlayStatus, 0);
            QVERIFY(window->SelRecdBtn->isHidden());
            // The window goes before the next pass replaces the song it shows.
            window.reset();
        }
    }

    void tickForARecordingMakesTheEditorWhenThereIsNone() {
        Open();
        // Play state is faked without any sound, so the tick meets a playing recording while no
        // editor exists. It must make one without showing its pointer.
        PlayStatus = 1;
        PlayKind = 2;
        PlayPos = 100;
        window->PlayPosTimer_Timer();
        QVERIFY(window->recdEditFrm != nullptr);
        QVERIFY(window->recdEditFrm->PlayPointerShp->isHidden());
        QVERIFY(!window->PlayPosImg[0]->isVisible() && !window->PlayPosImg[1]->isVisible());
        // Undoes the faked play before cleanup runs.
        PlayStatus = 0;
    }

    void playPositionTimerMovesTheEditorsPointer() {
        GiveRecording(2, 44100);
        Open();
        SeenInEditor seen;
        ClickRecordButton([&](RecdEditFrm* editor) {
            QTest::mouseClick(editor->TestPlayBtn, Qt::LeftButton);
            seen.Status = Status();
            // Moves the sound device on by 500 ms, then ticks by hand so that the pointer is
            // placed for exactly that moment.
            device->Advance(500);
            window->PlayPosTimer_Timer();
            seen.PointerShown = !editor->PlayPointerShp->isHidden();
            seen.PointerX = editor->PlayPointerShp->x() - editor->WavePic->Inset();
            seen.SongMarkerShown = !window->PlayPosImg[0]->isHidden() || !window->PlayPosImg[1]->isHidden();
            QTest::mouseClick(editor->CancelBtn, Qt::LeftButton);
        });
        QCOMPARE(seen.Status, QString("Playing Recorded"));
        // Closing the editor leaves the timer running; it takes one more tick to notice the end
        // and switch it off.
        QVERIFY(window->PlayPosTimer->Enabled());
        QVERIFY(seen.PointerShown);
        // Half a second into a one-second recording drawn over 372 pixels.
        QVERIFY2(seen.PointerX >= 180 && seen.PointerX <= 192, qPrintable(QString::number(seen.PointerX)));
        QVERIFY(!seen.SongMarkerShown);
        // Closing the editor stopped the sound; the next tick ends the play.
        window->PlayPosTimer_Timer();
        QCOMPARE(Status(), QString("Done"));
        QVERIFY(!window->PlayPosTimer->Enabled());
    }
};

QTEST_MAIN(MainFrmRecordingEditorTest)
#include "MainFrmRecordingEditorTest.moc"
