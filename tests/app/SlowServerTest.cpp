// The composer with a sound server that is frozen (stopped by a signal) or that answers slowly (through a
// relay that holds back every exchange): the window shows at once and keeps answering, and Play All and the
// recorder come back within the server's deadline, with the program's message when they cannot play or
// record. Each case runs in a process of its own, with a server of its own.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "EventGap.h"
#include "ModalAnswer.h"
#include "PrivateSoundServer.h"
#include "RecordedSignal.h"
#include "ScriptedDialogs.h"
#include "ServiceStandIns.h"
#include "SlowRelay.h"
#include "TestFolder.h"
#include "app/ComposerMain.h"
#include "core/Settings.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "editor/MainFrm.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"
#include "playback/PlayMod.h"
#include "recording/Recd_Frm.h"
#include "sound/WaveView.h"
#include "soundserver/ClientConfiguration.h"
#include "soundserver/PulseConnection.h"
#include "soundserver/ServerCaptureSystem.h"
#include "soundserver/ServerSoundSystem.h"

namespace {

const qint64 DEADLINE_MS = services::SERVER_DEADLINE.count();
// Generous, for a loaded machine, and still far below the half minute the client library waits on its own.
const qint64 LONGEST_GAP_MS = 2 * DEADLINE_MS;

// Every exchange with the server through the relay takes this much longer: the connection, which takes
// three, is made well within the deadline.
constexpr std::chrono::milliseconds RELAY_DELAY{1000};

}  // namespace

class SlowServerTest : public QObject {
    Q_OBJECT

    PrivateSoundServer server;
    std::optional<SlowRelay> relay;
    services::ServerSoundSystem sounds;
    services::ServerCaptureSystem captures;
    std::optional<SoundSystemStandIn> soundsInPlace;
    std::optional<CaptureSystemStandIn> capturesInPlace;
    std::optional<TestFolder> folder;
    std::optional<ScriptedDialogs> dialogs;
    std::unique_ptr<MainFrm> window;
    EventGap gap;

    QString Status() const { return window->SoundStatusLbl->text(); }

    // Starts the composer and says how long its window took to show.
    qint64 StartComposer() {
        QElapsedTimer clock;
        clock.start();
        window = Main();
        return clock.elapsed();
    }

    void StartWithOutput() {
        StartComposer();
        QVERIFY(window != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(Status(), QString("Ready"), DEADLINE_MS);
    }

    // A recorded track with painted cells, so that Play All has a song to play.
    static void PaintARecording() {
        TrackInfo& track = CurrentSong.Tracks[1];
        track.Kind = TRACK_RECORDED;
        track.Beat.Wave = Noise(44100 / 4, 1);
        track.Beat.Loaded = true;
        for (int cell = 1; cell <= 4; ++cell) track.Cells[cell] = CELL_BRUSH;
        track.RenderedValid = false;
        CurrentSong.SongWaveValid = false;
    }

    // Clicks the button and says for how long the window stopped answering.
    qint64 ClickAndWatch(PictureButton* button) {
        gap.Restart();
        QTest::mouseClick(button, Qt::LeftButton);
        return gap.LongestMs();
    }

    qint64 CloseAndWatch() {
        gap.Restart();
        window->close();
        window.reset();
        return gap.LongestMs();
    }

private slots:
    void initTestCase() {
        QVERIFY(server.Start());
        services::UseLeanClientConfiguration();
        soundsInPlace.emplace(&sounds);
        capturesInPlace.emplace(&captures);
    }

    void init() {
        folder.emplace();
        WriteSetting("", "ZubiDecompRel1", "1");
        dialogs.emplace();
    }

    void cleanup() {
        ModalAnswers::End();
        window.reset();
        server.Thaw();
        ResetPlayMod();
        ResetSongModel();
        ResetStartup();
        ResetWaveColors();
        dialogs.reset();
        folder.reset();
    }

    void cleanupTestCase() {
        capturesInPlace.reset();
        soundsInPlace.reset();
        relay.reset();
        server.Stop();
    }

    // The window is up at once; the start-up line says that there is no output when the server's time is
    // up, and the window answered all along.
    void startShowsTheWindowAtOnceWhileTheServerIsFrozen() {
        QVERIFY(server.Freeze());
        dialogs->ExpectMsgBox(DRIVER_FAILURE);
        gap.Restart();
        const qint64 shownAfter = StartComposer();
        QVERIFY(window != nullptr && window->isVisible());
        QVERIFY2(shownAfter < DEADLINE_MS, qPrintable(QString("window shown after %1 ms").arg(shownAfter)));
        QTRY_COMPARE_WITH_TIMEOUT(Status(), QString("Device Failed:"), 2 * DEADLINE_MS);
        QVERIFY(dialogs->AllAnswered());
        const qint64 longest = gap.LongestMs();
        qInfo("window shown after %lld ms, stood still at most %lld ms", shownAfter, longest);
        QVERIFY2(longest < LONGEST_GAP_MS, qPrintable(QString("window stood still %1 ms").arg(longest)));
    }

    void playAndRecordComeBackWhileTheServerIsFrozen_data() {
        QTest::addColumn<bool>("record");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("Play All") << false << QString(COULD_NOT_PLAY) << QString(PLAY_FAILED_TITLE);
        QTest::newRow("Sing and record")
            << true << QString("Failed to create capture buffer\r\nThe sound input device does not record")
            << QString();
    }

    // The server froze after the start; the program's message comes within the deadline. Once the server
    // goes on, so does the program: the next try plays or records. Closing the program does not wait for
    // a frozen server either.
    void playAndRecordComeBackWhileTheServerIsFrozen() {
        QFETCH(bool, record);
        QFETCH(QString, message);
        QFETCH(QString, title);
        StartWithOutput();
        PaintARecording();
        PictureButton* button = record ? window->TrackAddRecBtn : window->PlayAllBtn;
        QVERIFY(server.Freeze());
        dialogs->ExpectMsgBox(message.toStdString(), title.toStdString());
        const qint64 clicked = ClickAndWatch(button);
        QVERIFY(dialogs->AllAnswered());
        QVERIFY2(clicked < LONGEST_GAP_MS, qPrintable(QString("window stood still %1 ms").arg(clicked)));

        server.Thaw();
        bool recorderShown = false;
        if (record) {
            AnswerNextModal<Recd_Frm>([&](Recd_Frm* recorder) {
                recorderShown = true;
                QTest::mouseClick(recorder->FinishBtn, Qt::LeftButton);
            });
        }
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(dialogs->AllAnswered());
        if (record) {
            QVERIFY(recorderShown);
        } else {
            QCOMPARE(Status(), QString("Playing All"));
        }

        QVERIFY(server.Freeze());
        const qint64 closing = CloseAndWatch();
        qInfo("window stood still %lld ms for the click, %lld ms for closing", clicked, closing);
        QVERIFY2(closing < LONGEST_GAP_MS, qPrintable(QString("closing stood still %1 ms").arg(closing)));
    }

    // A server that answers every exchange a second late still plays and records, and the window never
    // waits longer than the deadline for it.
    void slowServerPlaysAndRecordsWithinTheDeadline() {
        relay.emplace(server.Socket().toStdString(), server.Folder().toStdString() + "/relay", RELAY_DELAY);
        qputenv("PULSE_SERVER", QByteArray("unix:") + relay->Socket().c_str());
        gap.Restart();
        const qint64 shownAfter = StartComposer();
        QVERIFY2(shownAfter < DEADLINE_MS, qPrintable(QString("window shown after %1 ms").arg(shownAfter)));
        QTRY_COMPARE_WITH_TIMEOUT(Status(), QString("Ready"), DEADLINE_MS + 1000);
        PaintARecording();
        const qint64 played = ClickAndWatch(window->PlayAllBtn);
        QCOMPARE(Status(), QString("Playing All"));
        bool recorderShown = false;
        AnswerNextModal<Recd_Frm>([&](Recd_Frm* recorder) {
            recorderShown = true;
            QTest::mouseClick(recorder->FinishBtn, Qt::LeftButton);
        });
        const qint64 recorded = ClickAndWatch(window->TrackAddRecBtn);
        QVERIFY(recorderShown);
        QVERIFY(dialogs->AllAnswered());
        const QString waits =
            QString("window stood still %1 ms for Play All, %2 ms for the recorder, %3 ms in all")
                .arg(played)
                .arg(recorded)
                .arg(gap.LongestMs());
        qInfo("%s", qPrintable(waits));
        QVERIFY2(played < DEADLINE_MS && recorded < DEADLINE_MS && gap.LongestMs() < DEADLINE_MS,
                 qPrintable(waits));
    }
};

QTEST_MAIN(SlowServerTest)
#include "SlowServerTest.moc"
