// Sound output without a sound server, and with one that goes away in the middle of a play and comes
// back after a long while. Each case runs in a process of its own, as each needs its own server state.
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "PrivateSoundServer.h"
#include "RecordedSignal.h"
#include "ServiceStandIns.h"
#include "playback/PlayMod.h"
#include "services/Dialogs.h"
#include "soundserver/ServerSoundSystem.h"

namespace {

// Counts the questions the program asks, keeps the titles of its message boxes and answers each with OK.
class CountingDialogs : public services::DialogService {
public:
    int Asked = 0;
    std::vector<std::string> Titles;
    int MsgBox(const std::string&, services::MsgButtons, services::MsgIcon, const services::MsgTitle& title,
               services::MsgDefault) override {
        ++Asked;
        Titles.push_back(title.Text());
        return services::ANSWER_OK;
    }
    std::string InputBox(const std::string&, const std::string&, const std::string&) override {
        ++Asked;
        return "";
    }
    services::FileDialogResult FileDialog(const services::FileDialogRequest&) override {
        ++Asked;
        return {};
    }
};

WaveBuffer Tone(int32_t frames) {
    WaveBuffer sound{16, 2, 44100, Samples(frames + 1), Samples(frames + 1), frames};
    for (int32_t i = 1; i <= frames; ++i)
        sound.LeftData[i] = sound.RightData[i] = static_cast<int16_t>(i % 200 * 50);
    return sound;
}

// The sound system and dialogs installed for one test class.
class FaultTestBase : public QObject {
    Q_OBJECT

protected:
    void Install() {
        soundsInPlace.emplace(&sounds);
        dialogsInPlace.emplace(&dialogs);
        ResetPlayMod();
    }
    void Uninstall() {
        ResetPlayMod();
        dialogsInPlace.reset();
        soundsInPlace.reset();
    }

    services::ServerSoundSystem sounds;
    CountingDialogs dialogs;
    std::optional<SoundSystemStandIn> soundsInPlace;
    std::optional<DialogsStandIn> dialogsInPlace;
};

}  // namespace

class NoServerTest : public FaultTestBase {
    Q_OBJECT

private slots:
    void initTestCase() { Install(); }
    void cleanupTestCase() { Uninstall(); }

    void noOutputDeviceIsFound() {
        QVERIFY(!sounds.HasOutputDevice());
        int32_t version = -1, revision = -1;
        QCOMPARE(services::DirectXSetupGetVersion(version, revision), 0);
        QCOMPARE(version, 0);
    }

    // The simple call would play through the same missing output: the driver fails, with its message,
    // and a play says that it could not play instead of staying silent.
    void driverFailsAndPlaysSayWhy() {
        InitSoundDriver(true);
        QCOMPARE(SoundDriver, -1);
        QCOMPARE(dialogs.Titles, std::vector<std::string>{""});
        PlayWave(Tone(4410), "Playing Beat", false);
        QCOMPARE(PlayStatus, 0);
        QCOMPARE(dialogs.Titles, (std::vector<std::string>{"", "Play Failed"}));
        PlayDllCls->StopPlay();
        PlayDllCls->PlayReplay();
        QCOMPARE(dialogs.Asked, 2);
    }
};

class ServerLossTest : public FaultTestBase {
    Q_OBJECT

    PrivateSoundServer server;
    QElapsedTimer away;

private slots:
    void initTestCase() {
        QVERIFY(server.Start());
        Install();
    }

    void cleanupTestCase() {
        Uninstall();
        server.Stop();
    }

    // The child hears the sound stop and is told why.
    void playEndsAndSaysSoWhenTheServerGoesAway() {
        InitSoundDriver(true);
        QCOMPARE(SoundDriver, 1);
        PlayWave(Tone(8820), "Playing Beat", true);
        QCOMPARE(PlayStatus, 2);
        QTest::qWait(300);
        QCOMPARE(PlayStatus, 2);
        QVERIFY(server.Stop());
        away.start();
        QTRY_COMPARE_WITH_TIMEOUT(PlayStatus, 0, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.Titles, std::vector<std::string>{"Play Failed"}, 3000);
    }

    // While the server is away every play tries the device again and says that it cannot play, instead of
    // ending quietly.
    void laterPlaysSayWhy() {
        PlayWave(Tone(4410), "Playing Beat", false);
        QCOMPARE(PlayStatus, 0);
        QCOMPARE(dialogs.Titles, (std::vector<std::string>{"Play Failed", "Play Failed"}));
        PlaySong(Tone(4410), -1, 1, false);
        QCOMPARE(PlayStatus, 0);
        QCOMPARE(dialogs.Titles, (std::vector<std::string>{"Play Failed", "Play Failed", "Play Failed"}));
    }

    // A server away for ten seconds: the first play after it is back is heard through its virtual source.
    void playsAgainOnceTheServerIsBack() {
        QTest::qWait(static_cast<int>(std::max<qint64>(0, 10000 - away.elapsed())));
        QVERIFY(server.Start());
        QProcess listener;
        listener.start("parec", {"--device=zubi_source", "--format=s16le", "--rate=44100", "--channels=2",
                                 "--raw", "--latency-msec=20"});
        QVERIFY(listener.waitForStarted(5000));
        QTest::qWait(300);
        PlayWave(Tone(22050), "Playing Beat", false);
        QCOMPARE(PlayStatus, PLAY_PLAYING);
        QTRY_COMPARE_WITH_TIMEOUT(PlayStatus, 0, 3000);
        QTest::qWait(300);
        listener.terminate();
        QVERIFY(listener.waitForFinished(5000));
        const QByteArray heard = listener.readAllStandardOutput();
        const double rms =
            Rms(reinterpret_cast<const int16_t*>(heard.constData()), static_cast<size_t>(heard.size()) / 2);
        QVERIFY2(rms > 1000, qPrintable(QString("RMS heard %1 in %2 bytes").arg(rms).arg(heard.size())));
        QCOMPARE(dialogs.Titles, (std::vector<std::string>{"Play Failed", "Play Failed", "Play Failed"}));
    }
};

int main(int argc, char** argv) {
    const bool noServer = argc > 1 && std::strcmp(argv[1], "--no-server") == 0;
    const bool serverLoss = argc > 1 && std::strcmp(argv[1], "--server-loss") == 0;
    if (!noServer && !serverLoss) {
        std::fprintf(stderr, "usage: %s --no-server|--server-loss [test options]\n", argv[0]);
        return 2;
    }
    if (noServer) qputenv("PULSE_SERVER", "unix:/nonexistent/zubi-no-sound-server");
    QCoreApplication app(argc, argv);
    argv[1] = argv[0];
    if (noServer) {
        NoServerTest test;
        return QTest::qExec(&test, argc - 1, argv + 1);
    }
    ServerLossTest test;
    return QTest::qExec(&test, argc - 1, argv + 1);
}

#include "PlaybackFaultTest.moc"
