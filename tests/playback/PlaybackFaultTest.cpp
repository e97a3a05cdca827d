// Sound output without a sound server, with one that goes away in the middle of a play and comes back
// after a long while, and with one whose output comes and goes while it runs. Each case runs in a process
// of its own, as each needs its own server state.
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PrivateSoundServer.h"
#include "RecordedSignal.h"
#include "RecordingPlayView.h"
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

// Plays while recording what the device hears: the RMS of the recording, or -1 when the recording did
// not run or the sound did not start and end.
double PlayedAndHeard(const QString& device, const std::function<void()>& play) {
    QProcess listener;
    listener.start("parec", {"--device=" + device, "--format=s16le", "--rate=44100", "--channels=2", "--raw",
                             "--latency-msec=20"});
    if (!listener.waitForStarted(5000)) return -1;
    QTest::qWait(300);
    play();
    const bool started = PlayStatus == PLAY_PLAYING;
    const bool ended = QTest::qWaitFor([] { return PlayStatus == PLAY_STOPPED; }, 3000);
    QTest::qWait(300);
    listener.terminate();
    if (!listener.waitForFinished(5000) || !started || !ended) return -1;
    const QByteArray heard = listener.readAllStandardOutput();
    return Rms(reinterpret_cast<const int16_t*>(heard.constData()), static_cast<size_t>(heard.size()) / 2);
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
        const double rms =
            PlayedAndHeard("zubi_source", [] { PlayWave(Tone(22050), "Playing Beat", false); });
        QVERIFY2(rms > 1000, qPrintable(QString("RMS heard %1").arg(rms)));
        QCOMPARE(dialogs.Titles, (std::vector<std::string>{"Play Failed", "Play Failed", "Play Failed"}));
    }
};

// The server runs on while its output comes and goes, as when a sound card is plugged in or out: the
// program hears of it from the server, opens the output without waiting for a play, says whether it can
// play, and the next play is heard.
class OutputChangeTest : public FaultTestBase {
    Q_OBJECT

    PrivateSoundServer server;
    RecordingPlayView view;

private slots:
    void cleanup() { Uninstall(); }
    void cleanupTestCase() { server.Stop(); }

    void playsOnceAnOutputAppears_data() {
        QTest::addColumn<bool>("outputAtStart");
        QTest::newRow("output added after a start with only a source") << false;
        QTest::newRow("output taken away and added again") << true;
    }

    void playsOnceAnOutputAppears() {
        QFETCH(bool, outputAtStart);
        QVERIFY(server.Start());
        Install();
        SetPlayView(&view);
        if (!outputAtStart) QVERIFY(PrivateSoundServer::OnlyASource());
        InitSoundDriver(true);
        QCOMPARE(SoundDriver, outputAtStart ? SOUND_DRIVER_BUFFERED : SOUND_DRIVER_FAILED);
        if (outputAtStart) {
            QVERIFY(PrivateSoundServer::OnlyASource());
            QTRY_VERIFY_WITH_TIMEOUT(view.OutputReady == false, 3000);
        }
        QVERIFY(PrivateSoundServer::AddOutput());
        QTRY_VERIFY_WITH_TIMEOUT(view.OutputReady == true, 3000);
        QCOMPARE(SoundDriver, SOUND_DRIVER_BUFFERED);
        const double rms =
            PlayedAndHeard(PrivateSoundServer::OUTPUT_MONITOR, [] { PlaySong(Tone(22050), -1, 1, false); });
        QVERIFY2(rms > 1000, qPrintable(QString("RMS heard %1").arg(rms)));
        QCOMPARE(view.Status, std::string("Playing All"));
        // Only the start without an output said anything: the driver's failure, in a box without a title.
        QCOMPARE(dialogs.Titles, outputAtStart ? std::vector<std::string>{} : std::vector<std::string>{""});
        dialogs.Titles.clear();
    }
};

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "--no-server" && mode != "--server-loss" && mode != "--output-change") {
        std::fprintf(stderr, "usage: %s --no-server|--server-loss|--output-change [test options]\n", argv[0]);
        return 2;
    }
    if (mode == "--no-server") qputenv("PULSE_SERVER", "unix:/nonexistent/zubi-no-sound-server");
    QCoreApplication app(argc, argv);
    argv[1] = argv[0];
    if (mode == "--no-server") {
        NoServerTest test;
        return QTest::qExec(&test, argc - 1, argv + 1);
    }
    if (mode == "--server-loss") {
        ServerLossTest test;
        return QTest::qExec(&test, argc - 1, argv + 1);
    }
    OutputChangeTest test;
    return QTest::qExec(&test, argc - 1, argv + 1);
}

#include "PlaybackFaultTest.moc"
