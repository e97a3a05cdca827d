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

    // The socket the server's clients connect to.
    QString Socket() const { return folder.path() + "/runtime/native"; }
    QString Folder() const { return folder.path(); }

private:
    static constexpr int START_WAIT_MS = 120000;

    bool Signal(int signal) const {
        QFile pidFile(folder.path() + "/pid");
        if (!pidFile.open(QIODevice::ReadOnly)) return false;
        const pid_t pid = pidFile.readAll().trimmed().toInt();
        return pid > 0 && kill(pid, signal) == 0;
    }

    QTemporaryDir folder;
};
