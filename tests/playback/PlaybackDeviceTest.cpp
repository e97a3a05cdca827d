// Plays through the whole stack into the private sound server that ./test.sh starts, and records what
// reaches its sink with the server's own recording tool.
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>
#include <optional>

#include "RecordedSignal.h"
#include "ServiceStandIns.h"
#include "playback/PlayApiClass.h"
#include "playback/PlayDx7Class.h"
#include "playback/PlayMod.h"
#include "soundserver/ServerSoundSystem.h"

namespace {

constexpr int32_t RATE = 44100;

// Sink inputs of this process on the server.
QStringList OwnSinkInputs() {
    QProcess pactl;
    pactl.start("pactl", {"list", "sink-inputs"});
    pactl.waitForFinished(5000);
    QStringList inputs;
    QString current;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    for (const QString& line : QString::fromUtf8(pactl.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch input = QRegularExpression("^Sink Input #(\\d+)").match(line);
        if (input.hasMatch()) current = input.captured(1);
        if (line.contains("application.process.id = \"" + pid + "\"")) inputs << current;
    }
    return inputs;
}

}  // namespace

class PlaybackDeviceTest : public QObject {
    Q_OBJECT

    services::ServerSoundSystem sounds;
    std::optional<SoundSystemStandIn> soundsInPlace;

private:
    // Plays a quarter second of noise while the server's own recorder records the monitor of the sink it
    // plays into; how well each channel of the recording matches what was played, aligned at the best start.
    std::pair<double, double> PlayAndRecord(int seed) {
        QProcess recorder;
        recorder.start("parec", {"--device=@DEFAULT_MONITOR@", "--raw", "--format=s16le", "--rate=44100",
                                 "--channels=2", "--latency-msec=20"});
        // The monitor delivers sound all the time, so the first bytes say that the recording runs.
        if (!recorder.waitForStarted(5000) ||
            !QTest::qWaitFor([&recorder] { return recorder.bytesAvailable() > 0; }, 5000))
            return {0, 0};
        const WaveBuffer sound = Noise(RATE / 4, seed + 2);
        PlayWave(sound, "Playing Beat", false);
        const bool ended = QTest::qWaitFor([] { return PlayStatus == 0; }, 3000);
        QTest::qWait(200);
        recorder.terminate();
        if (!ended || !recorder.waitForFinished(5000)) return {0, 0};
        const QByteArray bytes = recorder.readAllStandardOutput();

        // Index 0 is not a sample, as in a sound's channel arrays.
        Samples left{0}, right{0};
        for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4) {
            left.push_back(static_cast<int16_t>(qFromLittleEndian<qint16>(bytes.constData() + at)));
            right.push_back(static_cast<int16_t>(qFromLittleEndian<qint16>(bytes.constData() + at + 2)));
        }
        if (left.size() <= static_cast<size_t>(sound.Length) + 1) return {0, 0};
        const size_t start = FindStart(sound.LeftData, left);
        return {Correlation(sound.LeftData, left, start), Correlation(sound.RightData, right, start)};
    }

private slots:
    void initTestCase() {
        if (!qEnvironmentVariableIsSet("ZUBI_SOUND_SERVER")) {
            QSKIP("needs the private sound server that ./test.sh starts (ZUBI_SOUND_SERVER=1)");
        }
        soundsInPlace.emplace(&sounds);
    }

    void init() {
        ResetPlayMod();
        InitSoundDriver(true);
        QCOMPARE(SoundDriver, 1);
    }

    void cleanup() { ResetPlayMod(); }

    void cleanupTestCase() { soundsInPlace.reset(); }

    void setupLibraryReportsTheDevice() {
        int32_t version = 0, revision = 0;
        QVERIFY(services::DirectXSetupGetVersion(version, revision) != 0);
        QCOMPARE(version & ~0x40000, 7);
    }

    void plainPlayEndsByItselfAfterItsLength() {
        const WaveBuffer sound = Noise(RATE * 3 / 10, 1);
        QElapsedTimer clock;
        clock.start();
        PlayWave(sound, "Playing Beat", false);
        QCOMPARE(PlayStatus, 1);
        QTRY_COMPARE_WITH_TIMEOUT(PlayStatus, 0, 3000);
        // Never before the sound has been heard; how much later depends on the machine's load, and the
        // wait above already fails a play that does not end by itself.
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= 300, qPrintable(QString::number(elapsed)));
        QVERIFY2(PlayPos > MemoLength - 2 * RATE / 25, qPrintable(QString::number(PlayPos)));
        QVERIFY(OwnSinkInputs().isEmpty());
    }

    void loopingPlayCountsLapsUntilStopped() {
        const WaveBuffer sound = Noise(RATE / 10, 2);
        PlayDllCls->WriteWaveMemo(16, 2, RATE, sound.Length, sound.LeftData, sound.RightData, false, true);
        PlayDx7Class player;
        QStringList statuses;
        player.MsgBoxOb = [&statuses](const std::string&, const std::string& ttl) {
            statuses << QString::fromStdString(ttl);
        };
        QVERIFY(player.PutONDx7Ds(1));
        LoopPlay = true;
        QVERIFY(player.PlayMe(true));
        QCOMPARE(PlayStatus, 2);
        QTRY_VERIFY_WITH_TIMEOUT(statuses.contains("Playing Loop 3"), 2000);
        QCOMPARE(PlayStatus, 2);
        QVERIFY(player.StopPlay());
        QCOMPARE(PlayStatus, 0);
        const qsizetype seen = statuses.size();
        QTest::qWait(250);
        QCOMPARE(statuses.size(), seen);
        QCOMPARE(statuses.last(), QString("Stopped"));
    }

    // The real-time path can drop a block when the machine is busy, which shifts the rest of the recording;
    // such a dropout is the machine's, so a clean take out of three is required, never a wrong sample.
    void recordingMatchesWhatWasPlayed() {
        QString takes;
        for (int take = 1; take <= 3; ++take) {
            const auto [leftMatch, rightMatch] = PlayAndRecord(take);
            takes += QString("take %1: left %2, right %3; ").arg(take).arg(leftMatch).arg(rightMatch);
            if (leftMatch > 0.95 && rightMatch > 0.95) return;
        }
        QFAIL(qPrintable(takes));
    }

    void simpleCallPlaysUntilStopped() {
        const WaveBuffer sound = Noise(RATE / 10, 5);
        PlayDllCls->WriteWaveMemo(16, 2, RATE, sound.Length, sound.LeftData, sound.RightData, false, true);
        PlayApiClass player;
        LoopPlay = true;
        QVERIFY(player.PlayMe(true));
        QTRY_COMPARE_WITH_TIMEOUT(OwnSinkInputs().size(), 1, 2000);
        QTest::qWait(250);
        QCOMPARE(OwnSinkInputs().size(), 1);
        QCOMPARE(PlayStatus, 0);
        QVERIFY(player.StopPlay());
        QTRY_VERIFY_WITH_TIMEOUT(OwnSinkInputs().isEmpty(), 2000);
    }
};

QTEST_GUILESS_MAIN(PlaybackDeviceTest)
#include "PlaybackDeviceTest.moc"
