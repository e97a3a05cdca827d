// The sound server goes away in the middle of a recording, comes back after a long while, and gets a new
// default input while the program runs. The test runs a server of its own, since the one shared by the
// other tests must stay; each capture path runs in a process of its own.
#include <QTest>
#include <functional>
#include <optional>

#include "ModalAnswer.h"
#include "PrivateSoundServer.h"
#include "RecordedSignal.h"
#include "ScriptedDialogs.h"
#include "ServiceStandIns.h"
#include "TestFolder.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"
#include "playback/PlayMod.h"
#include "recording/Recd_Frm.h"
#include "services/WaveIn.h"
#include "soundserver/ServerCaptureSystem.h"
#include "soundserver/ServerSoundSystem.h"

class RecorderServerLossTest : public QObject {
    Q_OBJECT

    PrivateSoundServer server;
    services::ServerSoundSystem sounds;
    services::ServerCaptureSystem captures;
    std::optional<SoundSystemStandIn> soundsInPlace;
    std::optional<CaptureSystemStandIn> capturesInPlace;

private slots:
    void initTestCase() {
        soundsInPlace.emplace(&sounds);
        capturesInPlace.emplace(&captures);
    }

    void cleanup() { ModalAnswers::End(); }

    void cleanupTestCase() {
        capturesInPlace.reset();
        soundsInPlace.reset();
        server.Stop();
    }

    // Opens the recorder on the capture path, runs the step while it is shown and says whether the
    // recording was finished and stopped.
    static bool Record(int32_t driver, const std::function<void(Recd_Frm*)>& whileShown) {
        Recd_Frm recorder;
        recorder.InitilizeForm();
        SoundDriver = driver;
        int32_t which = 0;
        if (!recorder.InitilizeDriver(which)) return false;
        AnswerNextModal<Recd_Frm>(whileShown);
        recorder.CaptureStartRemote();
        return recorder.OKClicked && recorder.RecordState == 0;
    }

    // Records for half a second, playing the sound meanwhile when there is one; the RMS of the
    // recording, or -1 when the recording did not run.
    static double RecordedRms(int32_t driver, const WaveBuffer* played) {
        TestFolder files;
        ScriptedDialogs dialogs;
        bool recorded = false;
        const bool finished = Record(driver, [&](Recd_Frm* shown) {
            QTest::qWait(300);
            if (played != nullptr) PlayWave(*played, "Playing Beat", false);
            recorded = QTest::qWaitFor([shown] { return shown->RecordedFrames >= 44100 / 2; }, 5000);
            QTest::mouseClick(shown->FinishBtn, Qt::LeftButton);
        });
        if (!recorded || !finished) return -1;
        const size_t frames = static_cast<size_t>(RecordedWave.Length);
        return (Rms(RecordedWave.LeftData.data() + 1, frames) +
                Rms(RecordedWave.RightData.data() + 1, frames)) /
               2;
    }

    void recordingEndsWhenTheServerGoesAway_data() { CapturePaths(); }

    static void CapturePaths() {
        QTest::addColumn<int32_t>("driver");
        QTest::newRow("buffered capture") << 1;
        QTest::newRow("waveform-audio input") << 2;
    }

    void recordingEndsWhenTheServerGoesAway() {
        QFETCH(int32_t, driver);
        QVERIFY(server.Start());
        TestFolder files;
        ScriptedDialogs dialogs;
        bool stopped = false;
        bool ended = false;
        QString status;
        int devicesOpen = -1;
        const bool finished = Record(driver, [&](Recd_Frm* shown) {
            QTest::qWait(500);
            stopped = server.Stop();
            ended = QTest::qWaitFor([&] { return shown->RecordState == 0; }, 5000);
            status = shown->Rec_Stat_Lbl->text();
            devicesOpen = services::WaveInDevicesOpen();
            QTest::mouseClick(shown->FinishBtn, Qt::LeftButton);
        });
        QVERIFY(stopped);
        QVERIFY(ended);
        QCOMPARE(status, QString("Recording Done"));
        QCOMPARE(devicesOpen, 0);
        QVERIFY(finished);
        QVERIFY(RecordedWave.Length > 0);
        QCOMPARE(RecordedWave.Length % 4410, 0);
        QVERIFY(dialogs.Asked().empty());
    }

    // Recording needs only an input: a server with a source and no sink plays nothing, yet it records.
    void recordsFromASourceWithoutASink() {
        QVERIFY(server.Start());
        QVERIFY(PrivateSoundServer::OnlyASource());
        ResetPlayMod();
        const double tone = RecordedRms(SOUND_DRIVER_FAILED, nullptr);
        QCOMPARE(SoundDriver, SOUND_DRIVER_FAILED);
        QVERIFY2(tone > 1000, qPrintable(QString("RMS of the tone recorded: %1").arg(tone)));
        ResetPlayMod();
    }

    void recordsTheDefaultInputOfTheMoment_data() { CapturePaths(); }

    // The default input changes while the program runs, and again after the server was away for ten
    // seconds: each recording comes from the default of its moment, and play and recording work again.
    void recordsTheDefaultInputOfTheMoment() {
        QFETCH(int32_t, driver);
        QVERIFY(server.Start());
        ResetPlayMod();
        InitSoundDriver(true);
        SoundDriver = driver;
        QCOMPARE(RecordedRms(driver, nullptr), 0.0);
        QVERIFY(PrivateSoundServer::ToneBecomesTheDefaultInput());
        const double toneBefore = RecordedRms(driver, nullptr);
        QVERIFY(server.Stop());
        QTest::qWait(10000);
        QVERIFY(server.Start());
        const WaveBuffer sound = Noise(44100 / 4, 1);
        const double played = RecordedRms(driver, &sound);
        QVERIFY(PrivateSoundServer::ToneBecomesTheDefaultInput());
        const double toneAfter = RecordedRms(driver, nullptr);
        const QString figures = QString("RMS: tone %1, played after the outage %2, tone after it %3")
                                    .arg(toneBefore)
                                    .arg(played)
                                    .arg(toneAfter);
        QVERIFY2(toneBefore > 1000 && played > 1000 && toneAfter > 1000, qPrintable(figures));
        ResetPlayMod();
    }
};

QTEST_MAIN(RecorderServerLossTest)
#include "RecorderServerLossTest.moc"
