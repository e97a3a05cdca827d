#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>

// A sound server of the test's own (tools/sound-server.sh), in a folder of its own, that the test starts,
// stops, freezes and thaws; starting it points this process's sound client at it. Stopped when it ends.
class PrivateSoundServer {
public:
    PrivateSoundServer() = default;
    ~PrivateSoundServer() { Stop(); }
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    bool Start() {
        QProcess start;
        start.start(ZUBI_SOUND_SERVER_SCRIPT, {"start", folder.path()});
        if (!start.waitForFinished(START_WAIT_MS) || start.exitCode() != 0) return false;
        for (const QByteArray& line : start.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts =
                line.mid(static_cast<qsizetype>(std::strlen("export "))).split('=');
            if (line.startsWith("export ") && parts.size() == 2) qputenv(parts[0].constData(), parts[1]);
        }
        return true;
    }

    // A frozen server is thawed first, or it would not hear that it is to end.
    bool Stop() {
        Thaw();
        return QProcess::execute(ZUBI_SOUND_SERVER_SCRIPT, {"stop", folder.path()}) == 0;
    }

    // The server stops answering, as one held by a debugger or a stalled machine, until thawed.
    bool Freeze() { return Signal(SIGSTOP); }
    void Thaw() { Signal(SIGCONT); }

    // pactl on the server last started, as the desktop's sound settings would use it.
    static bool Pactl(const QStringList& arguments) {
        QProcess pactl;
        pactl.start("pactl", arguments);
        return pactl.waitForFinished(PACTL_WAIT_MS) && pactl.exitStatus() == QProcess::NormalExit &&
               pactl.exitCode() == 0;
    }

    // A tone source of the server's own made the default input.
    static bool ToneBecomesTheDefaultInput() {
        return Pactl({"load-module", "module-sine-source", "source_name=zubi_tone", "frequency=440"}) &&
               Pactl({"set-default-source", "zubi_tone"});
    }

    // The output goes, and with it the input fed by its monitor: the tone is left as the only source.
    static bool OnlyASource() {
        return Pactl({"unload-module", "module-null-sink"}) && ToneBecomesTheDefaultInput();
    }

    // An output is added to a running server, named as the one it starts with; what it plays is heard on
    // OUTPUT_MONITOR.
    static bool AddOutput() {
        return Pactl({"load-module", "module-null-sink", "sink_name=zubi_sink", "rate=44100", "channels=2"});
    }
    static constexpr const char* OUTPUT_MONITOR = "zubi_sink.monitor";

    // The socket the server's clients connect to.
    QString Socket() const { return folder.path() + "/runtime/native"; }
    QString Folder() const { return folder.path(); }

private:
    static constexpr int START_WAIT_MS = 120000;
    static constexpr int PACTL_WAIT_MS = 10000;

    bool Signal(int signal) const {
        QFile pidFile(folder.path() + "/pid");
        if (!pidFile.open(QIODevice::ReadOnly)) return false;
        const pid_t pid = pidFile.readAll().trimmed().toInt();
        return pid > 0 && kill(pid, signal) == 0;
    }

    QTemporaryDir folder;
};
