#pragma once

#include <QTemporaryDir>

// A sound server of one test's own, apart from the one the other tests share, started in a folder of its
// own by the script that starts the shared one. Stopped when it goes.
class PrivateSoundServer {
public:
    PrivateSoundServer() = default;
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // Starts the server, or starts it again after Stop, and points this process's sound connections at
    // it; false when the script failed or did not finish in time.
    bool Start();
    // True once the server has gone.
    bool Stop();

private:
    QTemporaryDir folder;
};
