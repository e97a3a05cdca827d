// Records through each capture path from the private sound server that ./test.sh starts: a sound played
// into its sink comes back through the virtual source fed by the sink's monitor.
#include <QTest>
#include <QThread>
#include <array>
#include <mutex>
#include <optional>

#include "ModalAnswer.h"
#include "RecordedSignal.h"
#include "ScriptedDialogs.h"
#include "ServiceStandIns.h"
#include "TestFolder.h"
#include "kit/PictureButton.h"
#include "playback/PlayMod.h"
#include "recording/Recd_Frm.h"
#include "services/WaveIn.h"
#include "soundserver/ServerCaptureSystem.h"
#include "soundserver/ServerSoundSystem.h"

namespace {

// 100 ms at 44100 frames a second. Recordings grow by whole blocks of this size, so a length that
// is not a multiple means a block was stored in part.
constexpr int32_t BLOCK_FRAMES = 4410;

// Where each filled buffer was reported from.
struct CallbackLog {
    // The capture thread adds to Calls while the test thread looks at its size, so both take the
    // lock.
    std::mutex Lock;
    std::vector<std::pair<services::WAVEHDR*, QThread*>> Calls;
};

// The address of the log travels through dwInstance, as given to waveInOpen, and dwParam1 carries
// the filled header. Other messages, such as opening and closing, carry no buffer and are dropped.
void LogCallback(services::HWAVEIN, uint32_t uMsg, uintptr_t dwInstance, uintptr_t dwParam1, uintptr_t) {
    if (uMsg != services::WIM_DATA) return;
    auto* log = reinterpret_cast<CallbackLog*>(dwInstance);
    std::lock_guard<std::mutex> guard(log->Lock);
    log->Calls.emplace_back(reinterpret_cast<services::WAVEHDR*>(dwParam1), QThread::currentThread());
}

// Left and Right say how closely each channel matches what was played, with 1 for a perfect match.
// Trouble collects what went wrong and is empty for a good take.
struct Take {
    double Left = 0;
    double Right = 0;
    QString Trouble;
};

}  // namespace

class RecorderDeviceTest : public QObject {
    Q_OBJECT

    services::ServerSoundSystem sounds;
    services::ServerCaptureSystem captures;
    std::optional<SoundSystemStandIn> soundsInPlace;
    std::optional<CaptureSystemStandIn> capturesInPlace;

    // Records while a quarter second of noise plays, then finishes; how well each channel of the
    // recording matches what was played.
    Take RecordWhilePlaying(int32_t driver, unsigned seed) {
        TestFolder folder;
        ScriptedDialogs dialogs;
        Take take;
        const WaveBuffer sound = Noise(44100 / 4, seed);
        Recd_Frm recorder;
        recorder.InitilizeForm();
        // Selects the capture path that InitilizeDriver is to open: 1 for buffered capture, 2 for
        // waveform-audio input.
        SoundDriver = driver;
        int32_t which = 0;
        if (!recorder.InitilizeDriver(which)) return {0, 0, "the capture did not start"};
        // Arranged before CaptureStartRemote, which keeps the window open until Finish is clicked.
        // The steps inside therefore run while the recording is under way.
        AnswerNextModal<Recd_Frm>([&](Recd_Frm* shown) {
            // Lets the capture get going, so that the start of the sound is not missed.
            QTest::qWait(300);
            PlayWave(sound, "Playing Beat", false);
            if (!QTest::qWaitFor([] { return PlayStatus == 0; }, 3000))
                take.Trouble = "the sound never ended";
            // The sound reaches the recording with a delay, so its end needs time to arrive before
            // Finish is clicked.
            QTest::qWait(400);
            QTest::mouseClick(shown->FinishBtn, Qt::LeftButton);
        });
        recorder.CaptureStartRemote();
        if (!recorder.OKClicked) take.Trouble += " not finished";
        if (RecordedWave.Length % BLOCK_FRAMES != 0) take.Trouble += " a part block was recorded";
        // The search for the start needs a recording longer than the 11025 frames played; a
        // shorter one is given up here.
        if (RecordedWave.Length <= sound.Length) return {0, 0, take.Trouble + " recording too short"};
        const size_t start = FindStart(sound.LeftData, RecordedWave.LeftData);
        // Frames count from 1, so a sound starting at `start` ends at start + Length - 1, and that
        // frame must lie inside the recording.
        if (start + sound.Length - 1 > static_cast<size_t>(RecordedWave.Length))
            take.Trouble += " sound cut off";
        take.Left = Correlation(sound.LeftData, RecordedWave.LeftData, start);
        // The start found on the left channel is used for the right one too, so a right channel
        // that is shifted against the left matches badly and fails.
        take.Right = Correlation(sound.RightData, RecordedWave.RightData, start);
        return take;
    }

private slots:
    void initTestCase() {
        if (!qEnvironmentVariableIsSet("ZUBI_SOUND_SERVER")) {
            QSKIP("needs the private sound server that ./test.sh starts (ZUBI_SOUND_SERVER=1)");
        }
        soundsInPlace.emplace(&sounds);
        capturesInPlace.emplace(&captures);
    }

    void init() {
        ResetPlayMod();
        InitSoundDriver(true);
        QCOMPARE(SoundDriver, 1);
    }

    void cleanup() {
        ModalAnswers::End();
        ResetPlayMod();
    }

    void cleanupTestCase() {
        // Taken out in the reverse order of their installation.
        capturesInPlace.reset();
        soundsInPlace.reset();
    }

    void serverSourcesAreTheCaptureDevices() {
        const std::vector<services::CaptureDeviceInfo> devices = captures.CaptureDevices();
        QVERIFY(!devices.empty());
        QCOMPARE(services::waveInGetNumDevs(), static_cast<uint32_t>(devices.size()));
        for (const services::CaptureDeviceInfo& device : devices)
            QVERIFY(!device.Id.empty() && !device.Name.empty());
    }

    void filledBuffersAreReportedInOrderFromTheCaptureThread() {
        CallbackLog log;
        // Two channels of 16 bits make 4 bytes a frame, and 44100 of those make 176400 bytes a
        // second.
        services::WAVEFORMATEX format{services::WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
        services::HWAVEIN handle = 0;
        QCOMPARE(services::waveInOpen(handle, 0, format, LogCallback, reinterpret_cast<uintptr_t>(&log),
                                      services::CALLBACK_FUNCTION),
                 services::MMSYSERR_NOERROR);
        // The device is given pointers to these headers and their data, so neither may move or be
        // freed before waveInClose. Both arrays are filled in place and keep their size.
        std::array<std::vector<char>, 3> data;
        std::array<services::WAVEHDR, 3> headers{};
        for (size_t i = 0; i < headers.size(); ++i) {
            data[i].resize(4410 * 4 / 4);
            headers[i].lpData = data[i].data();
            headers[i].dwBufferLength = static_cast<uint32_t>(data[i].size());
            QCOMPARE(services::waveInPrepareHeader(handle, headers[i]), services::MMSYSERR_NOERROR);
            // All three are queued before the start, so the order in which they must come back is
            // fixed.
            QCOMPARE(services::waveInAddBuffer(handle, headers[i]), services::MMSYSERR_NOERROR);
        }
        QCOMPARE(services::waveInStart(handle), services::MMSYSERR_NOERROR);
        QVERIFY(QTest::qWaitFor(
            [&] {
                std::lock_guard<std::mutex> guard(log.Lock);
                return log.Calls.size() == headers.size();
            },
            3000));
        // The input is closed before the log is read without its lock below.
        QCOMPARE(services::waveInClose(handle), services::MMSYSERR_NOERROR);
        for (size_t i = 0; i < headers.size(); ++i) {
            QCOMPARE(log.Calls[i].first, &headers[i]);
            // The callback must not run on the test's own thread, so code used as a callback has
            // to cope with being called from another one.
            QVERIFY(log.Calls[i].second != QThread::currentThread());
            QCOMPARE(headers[i].dwBytesRecorded, headers[i].dwBufferLength);
            QVERIFY(headers[i].dwFlags & services::WHDR_DONE);
        }
    }

    void recordingMatchesWhatWasPlayed_data() {
        // Each row's number goes to SoundDriver and so picks the capture path under test.
        QTest::addColumn<int32_t>("driver");
        QTest::newRow("buffered capture") << 1;
        QTest::newRow("waveform-audio input") << 2;
    }

    // Real-time sound on a busy machine can drop a piece now and then, which is the machine's doing, so
    // one clean take out of three is asked for, never a wrong sample.
    void recordingMatchesWhatWasPlayed() {
        QFETCH(int32_t, driver);
        QString takes;
        // The seed gives each take its own noise, so a match belongs to this take and not to sound
        // left over from the last.
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const Take take = RecordWhilePlaying(driver, seed);
            takes += QString("take %1: left %2, right %3 %4; ")
                         .arg(seed)
                         .arg(take.Left)
                         .arg(take.Right)
                         .arg(take.Trouble);
            // Checked after good and bad takes alike: a poor take may be repeated, an input left
            // open may not.
            QCOMPARE(services::WaveInDevicesOpen(), 0);
            if (take.Trouble.isEmpty() && take.Left > 0.95 && take.Right > 0.95) return;
        }
        // Reports the figures of all three takes, which tells a weak channel from a sound that was
        // cut off or never ended.
        QFAIL(qPrintable(takes));
    }
};

QTEST_MAIN(RecorderDeviceTest)
#include "RecorderDeviceTest.moc"
