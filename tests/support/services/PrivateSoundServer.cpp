#include "PrivateSoundServer.h"

#include <QProcess>
#include <QtGlobal>

namespace {
// Long enough for a start on a machine busy with other tests; only a hung start takes this long.
constexpr int START_LIMIT_MS = 120000;
constexpr int STOP_LIMIT_MS = 30000;
constexpr char EXPORT[] = "export ";
}  // namespace

PrivateSoundServer::~PrivateSoundServer() { Stop(); }

bool PrivateSoundServer::Start() {
    QProcess start;
    start.start(ZUBI_SOUND_SERVER_SCRIPT, {"start", folder.path()});
    if (!start.waitForFinished(START_LIMIT_MS) || start.exitStatus() != QProcess::NormalExit ||
        start.exitCode() != 0)
        return false;
    // The script prints the environment of its server as shell lines: "export NAME=value".
    for (const QByteArray& line : start.readAllStandardOutput().split('\n')) {
        if (!line.startsWith(EXPORT)) continue;
        const QByteArray assignment = line.mid(static_cast<qsizetype>(sizeof EXPORT - 1));
        const qsizetype equals = assignment.indexOf('=');
        if (equals > 0) qputenv(assignment.left(equals).constData(), assignment.mid(equals + 1));
    }
    return true;
}

bool PrivateSoundServer::Stop() {
    QProcess stop;
    stop.start(ZUBI_SOUND_SERVER_SCRIPT, {"stop", folder.path()});
    return stop.waitForFinished(STOP_LIMIT_MS) && stop.exitStatus() == QProcess::NormalExit &&
           stop.exitCode() == 0;
}
