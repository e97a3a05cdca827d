// The sound server goes away in the middle of a recording. The test runs a server of its own, since the
// one shared by the other tests must stay; each capture path needs a process of its own, as the sound
// library connects to a server once per process.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <optional>

#include "ModalAnswer.h"
#include "ScriptedDialogs.h"
#include "ServiceStandIns.h"
#include "TestFolder.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"
#include "playback/PlayMod.h"
#include "qtsound/QtCaptureSystem.h"
#include "qtsound/QtSoundSystem.h"
#include "recording/Recd_Frm.h"
#include "services/WaveIn.h"

class RecorderServerLossTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    services::QtSoundSystem sounds;
    services::QtCaptureSystem captures;
    std::optional<SoundSystemStandIn> soundsInPlace;
    std::optional<CaptureSystemStandIn> capturesInPlace;

    int Server(const char* command) {
        return QProcess::execute(ZUBI_SOUND_SERVER_SCRIPT, {command, folder.path()});
    }

    bool StartServer() {
        QProcess start;
        start.start(ZUBI_SOUND_SERVER_SCRIPT, {"start", folder.path()});
        if (!start.waitForFinished(30000) || start.exitCode() != 0) return false;
        for (const QByteArray& line : start.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts =
                line.mid(static_cast<qsizetype>(std::strlen("export "))).split('=');
            if (line.startsWith("export ") && parts.size() == 2) qputenv(parts[0].constData(), parts[1]);
        }
        return true;
    }

private slots:
    void initTestCase() {
        soundsInPlace.emplace(&sounds);
        capturesInPlace.emplace(&captures);
    }

    void cleanup() { ModalAnswers::End(); }

    void cleanupTestCase() {
        capturesInPlace.reset();
        soundsInPlace.reset();
        Server("stop");
    }

    void recordingEndsWhenTheServerGoesAway_data() {
        QTest::addColumn<int32_t>("driver");
        QTest::newRow("buffered capture") << 1;
        QTest::newRow("waveform-audio input") << 2;
    }

    void recordingEndsWhenTheServerGoesAway() {
        QFETCH(int32_t, driver);
        QVERIFY(StartServer());
        TestFolder files;
        ScriptedDialogs dialogs;
        Recd_Frm recorder;
        recorder.InitilizeForm();
        SoundDriver = driver;
        int32_t which = 0;
        QVERIFY(recorder.InitilizeDriver(which));
        bool stopped = false;
        bool ended = false;
        QString status;
        int devicesOpen = -1;
        AnswerNextModal<Recd_Frm>([&](Recd_Frm* shown) {
            QTest::qWait(500);
            stopped = Server("stop") == 0;
            ended = QTest::qWaitFor([&] { return shown->RecordState == 0; }, 5000);
            status = shown->Rec_Stat_Lbl->text();
            devicesOpen = services::WaveInDevicesOpen();
            QTest::mouseClick(shown->FinishBtn, Qt::LeftButton);
        });
        recorder.CaptureStartRemote();
        QVERIFY(stopped);
        QVERIFY(ended);
        QCOMPARE(status, QString("Recording Done"));
        QCOMPARE(recorder.RecordState, 0);
        QCOMPARE(devicesOpen, 0);
        QVERIFY(recorder.OKClicked);
        QVERIFY(RecordedWave.Length > 0);
        QCOMPARE(RecordedWave.Length % 4410, 0);
        QVERIFY(dialogs.Asked().empty());
    }
};

QTEST_MAIN(RecorderServerLossTest)
#include "RecorderServerLossTest.moc"
