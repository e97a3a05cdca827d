// The composer started as its executable starts it, in a child process under limits on its address space,
// data and open files: under generous limits it starts and plays; under one that is too small it ends with
// a message and a status from 1 to 127, neither crashing, aborting nor hanging.
#include <sys/resource.h>

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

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

const std::map<std::string, int> RESOURCES = {
    {"as", RLIMIT_AS}, {"data", RLIMIT_DATA}, {"nofile", RLIMIT_NOFILE}};

// Each limit is a resource and its value ("data=67108864").
int RunUnderLimits(const char* folder, const std::vector<std::string>& limits, char* program) {
    for (const std::string& resourceAndValue : limits) {
        const size_t equals = resourceAndValue.find('=');
        const rlim_t value = std::stoull(resourceAndValue.substr(equals + 1));
        const rlimit limit{value, value};
        if (setrlimit(RESOURCES.at(resourceAndValue.substr(0, equals)), &limit) != 0) return 100;
    }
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

QStringList InMegabytes(const QString& resource, qint64 megabytes) {
    return {resource + "=" + QString::number(megabytes << 20)};
}

}  // namespace

class StartLimitTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    Outcome StartUnder(const QStringList& limits) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), QStringList{CHILD_MODE, folder.path()} + limits);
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

    void startsAndPlaysUnderGenerousLimits() {
        const Outcome outcome =
            StartUnder(InMegabytes("as", 1024) + InMegabytes("data", 512) + QStringList{"nofile=256"});
        QVERIFY2(
            outcome.Ended && !outcome.Crashed && outcome.Status == 0 && outcome.Output.contains("played"),
            qPrintable(Describe(outcome)));
    }

    void endsWithAMessageUnderASmallLimit_data() {
        QTest::addColumn<QStringList>("limits");
        QTest::addColumn<QString>("message");
        const QString noMemory = "There is not enough memory to start the program";
        QTest::newRow("address space of 256 MB") << InMegabytes("as", 256) << noMemory;
        QTest::newRow("data of 64 MB") << InMegabytes("data", 64) << noMemory;
        QTest::newRow("data of 128 MB") << InMegabytes("data", 128) << noMemory;
        QTest::newRow("8 open files")
            << QStringList{"nofile=8"} << "The system allows too few more open files to start the program";
    }

    void endsWithAMessageUnderASmallLimit() {
        QFETCH(QStringList, limits);
        QFETCH(QString, message);
        const Outcome outcome = StartUnder(limits);
        QVERIFY2(outcome.Ended && !outcome.Crashed && outcome.Status >= 1 && outcome.Status <= 127 &&
                     outcome.Errors.contains(message),
                 qPrintable(Describe(outcome)));
    }
};

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], CHILD_MODE) == 0)
        return RunUnderLimits(argv[2], std::vector<std::string>(argv + 3, argv + argc), argv[0]);
    QApplication application(argc, argv);
    StartLimitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StartLimitTest.moc"
