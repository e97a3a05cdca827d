#include <QCloseEvent>
#include <QTest>
#include <QTimer>
#include <thread>

#include "PlayingWindow.h"
#include "RenderGuards.h"
#include "SongSetup.h"
#include "core/BusyIndicator.h"
#include "kit/Timer.h"

namespace {

const std::string TOO_LONG = "This song is too long to play\r\nA song can last up to 20 minutes";
const std::string TOO_BIG =
    "This song needs more memory than this computer has\r\nUse fewer tracks or lower pitches";

}  // namespace

// Long renders and what the window shows around them.
class MainFrmBusyTest : public QObject, PlayingWindow {
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void songsBeyondWhatARenderMakesGetAMessageInsteadOfPlaying() {
        struct Case {
            const char* what;
            int32_t tempo;
            int64_t budget;
            const std::string& message;
        };
        const Case cases[] = {{"longer than twenty minutes", 1, 0, TOO_LONG},
                              {"more memory than allowed", 320, 4096, TOO_BIG}};
        for (const Case& c : cases) {
            if (&c != &cases[0]) {
                TearDown();
                SetUp();
            }
            GiveRecording(2, 44100);
            Paint(2, 1, 1);
            Paint(2, 30, 30);
            CurrentSong.Tempo = c.tempo;
            const BudgetGuard budget(c.budget);
            Open();
            dialogs->ExpectMsgBox(c.message);
            window->PlayAllBtn_Click();
            QVERIFY2(dialogs->AllAnswered(), c.what);
            QCOMPARE(PlayStatus, 0);
            QVERIFY(!window->PlayPosTimer->Enabled());

            dialogs->ExpectMsgBox(c.message);
            window->HoverTrack = 2;
            window->PlayOneBtn_Click();
            QVERIFY2(dialogs->AllAnswered(), c.what);
            QCOMPARE(PlayStatus, 0);
            QVERIFY(window->ProgressPic->isHidden());
        }
    }

    // During long work the window paints and answers the window system, but no handler runs in the
    // middle of it: timer ticks and closing wait until the work is done.
    void pulsesDuringWorkPaintButRunNoHandlers() {
        Open();
        int ticks = 0;
        Timer timer;
        QObject::connect(&timer, &Timer::Tick, [&ticks] { ++ticks; });
        timer.SetInterval(1);
        timer.SetEnabled(true);
        bool delivered = false;
        QMetaObject::invokeMethod(
            window.get(), [&delivered] { delivered = true; }, Qt::QueuedConnection);
        {
            BusyScope busy;
            QVERIFY(window->ProgressPic->isVisible());
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            QCoreApplication::postEvent(window.get(), new QCloseEvent);
            BusyPulse();
            QVERIFY(delivered);
            QCOMPARE(ticks, 0);
            QVERIFY(window->isVisible());
        }
        QVERIFY(window->ProgressPic->isHidden());
        QTRY_VERIFY(ticks > 0);
    }

    // Stop Play is the one control that answers during a render: the song is then not played, and the
    // next Play All renders and plays it.
    void stopPlayClickedDuringTheRenderPlaysNothing() {
        GiveRecording(2, 44100);
        Paint(2, 1, 30);
        Open();
        bool clicked = false;
        QTimer::singleShot(0, window.get(), [this, &clicked] {
            QVERIFY(window->ProgressPic->isVisible());
            // A second Play All meanwhile is dropped, not run in the middle of the render.
            QTest::mouseClick(window->PlayAllBtn, Qt::LeftButton);
            QTest::mouseClick(window->PlayStopBtn, Qt::LeftButton);
            clicked = true;
        });
        QTest::mouseClick(window->PlayAllBtn, Qt::LeftButton);
        QVERIFY(clicked);
        QCOMPARE(device->BuffersCreated(), 0);
        QCOMPARE(PlayStatus, 0);
        QCOMPARE(Status(), QString("Done"));
        QVERIFY(!window->PlayPosTimer->Enabled());
        QVERIFY(window->ProgressPic->isHidden());

        QTest::mouseClick(window->PlayAllBtn, Qt::LeftButton);
        QCOMPARE(device->BuffersCreated(), 1);
        QCOMPARE(PlayStatus, 1);
        QCOMPARE(Status(), QString("Playing All"));
        QVERIFY(CurrentSong.SongWaveValid);
        QVERIFY(CurrentSong.SongWave.Length > 0);
    }

    void songTitleAndAuthorShowOneLineWithinTheirFrame() {
        struct Case {
            const char* what;
            std::string text;
        };
        const Case cases[] = {{"line breaks", "First line\r\nSecond line\nthird"},
                              {"a megabyte", std::string(1 << 20, 'W')},
                              {"short", "Hi"}};
        Open();
        const int frameRight = window->Label3->geometry().right();
        for (const Case& c : cases) {
            CurrentSong.Title = c.text;
            CurrentSong.CreatedBy = c.text;
            window->UpdateSongTitle();
            for (SkinLabel* label : {window->SngTitleLbl, window->SngCreateLbl}) {
                QVERIFY2(!label->text().contains('\n') && !label->text().contains('\r'),
                         qPrintable(QString(c.what) + ": " + label->text().left(60)));
                QVERIFY2(label->geometry().right() <= frameRight, c.what);
                QVERIFY2(label->height() < 2 * label->fontMetrics().height(), c.what);
            }
        }
        QCOMPARE(window->SngTitleLbl->text(), QString("Hi"));
    }
};

QTEST_MAIN(MainFrmBusyTest)
#include "MainFrmBusyTest.moc"
