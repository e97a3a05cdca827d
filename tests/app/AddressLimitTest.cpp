// The composer started as its executable starts it, in a child process whose address space is limited:
// under a limit of 1 GB it starts and plays; under 256 MB it ends with a message and a non-zero status,
// neither aborting nor hanging.
#include <sys/resource.h>

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/ComposerProgram.h"
#include "core/SongModel.h"
#include "editor/MainFrm.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"
#include "platform/System.h"
#include "playback/PlayMod.h"

namespace {

constexpr const char* CHILD_MODE = "--composer-under-limit";
constexpr int CHILD_WAIT_MS = 60000;
constexpr int WATCH_MS = 50;

// A recorded track on the new song, so that Play All has something to play.
void RecordOnFirstTrack() {
    WaveBuffer tone = EmptyWave();
    tone.Length = 44100;
    tone.LeftData.assign(44101, 3000);
    tone.RightData = tone.LeftData;
    TrackInfo& track = CurrentSong.Tracks[1];
    track.Kind = TRACK_RECORDED;
    track.Beat.Wave = tone;
    track.Beat.Loaded = true;
    track.Cells[1] = CELL_BRUSH;
}

// One look at the composer in the child: a message box is answered (its text written on standard output);
// once the sound output is ready Play All is clicked, and once the song plays the window is closed.
void LookAtTheComposer(bool& clicked) {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        std::printf("message: %s\n", qPrintable(box->text()));
        box->accept();
        return;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<MainFrm*>(widget);
        if (window == nullptr) continue;
        if (PlayStatus == PLAY_PLAYING) {
            std::printf("played\n");
            window->close();
        } else if (!clicked && window->SoundStatusLbl->text() == "Ready") {
            clicked = true;
            RecordOnFirstTrack();
            QMetaObject::invokeMethod(window->PlayAllBtn, &PictureButton::click, Qt::QueuedConnection);
        }
    }
}

// Runs as the application object is made, before the composer's start-up.
void WatchTheComposer() {
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, [clicked = false]() mutable { LookAtTheComposer(clicked); });
    watch->start(WATCH_MS);
}

int RunUnderLimit(rlim_t bytes, const char* folder, char* program) {
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 100;
    platform::SetProgramFolder(folder);
    qAddPreRoutine(WatchTheComposer);
    char* arguments[] = {program, nullptr};
    return RunComposer(1, arguments);
}

struct Outcome {
    bool Ended = false;
    bool Crashed = false;
    int Status = -1;
    QString Output;
    QString Errors;
};

}  // namespace

class AddressLimitTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    Outcome StartUnder(int megabytes) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {CHILD_MODE, QString::number(qint64{megabytes} << 20), folder.path()});
        Outcome outcome;
        outcome.Ended = child.waitForFinished(CHILD_WAIT_MS);
        if (!outcome.Ended) child.kill();
        child.waitForFinished();
        outcome.Crashed = child.exitStatus() == QProcess::CrashExit;
        outcome.Status = child.exitCode();
        outcome.Output = QString::fromLocal8Bit(child.readAllStandardOutput());
        outcome.Errors = QString::fromLocal8Bit(child.readAllStandardError());
        return outcome;
    }

    static QString Describe(const Outcome& outcome) {
        return QString("ended %1, crashed %2, status %3, output [%4], errors [%5]")
            .arg(outcome.Ended)
            .arg(outcome.Crashed)
            .arg(outcome.Status)
            .arg(outcome.Output, outcome.Errors.right(400));
    }

private slots:
    void initTestCase() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer maps more address space than any of these limits");
#endif
        if (qEnvironmentVariableIsEmpty("ZUBI_SOUND_SERVER")) QSKIP("no sound server; run through test.sh");
        QFile settings(folder.filePath(QCoreApplication::applicationName() + ".ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\r\nZubiDecompRel1=1\r\n");
    }

    void startsAndPlaysUnderOneGigabyte() {
        const Outcome outcome = StartUnder(1024);
        QVERIFY2(
            outcome.Ended && !outcome.Crashed && outcome.Status == 0 && outcome.Output.contains("played"),
            qPrintable(Describe(outcome)));
    }

    void endsWithAMessageUnderAQuarterGigabyte() {
        const Outcome outcome = StartUnder(256);
        QVERIFY2(outcome.Ended && !outcome.Crashed && outcome.Status != 0 &&
                     outcome.Errors.contains("There is not enough memory to start the program"),
                 qPrintable(Describe(outcome)));
    }
};

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], CHILD_MODE) == 0)
        return RunUnderLimit(std::stoull(argv[2]), argv[3], argv[0]);
    QApplication application(argc, argv);
    AddressLimitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AddressLimitTest.moc"
