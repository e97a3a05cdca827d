#pragma once

#include <sys/types.h>

#include <string>

// Starting another program of the installation and waiting for it, without a shell in between.
namespace platform {

class ChildProcess {
public:
    enum class WaitResult { Ended, TimedOut, Failed };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs the program with no arguments; false when it could not be started.
    bool Start(const std::string& program);
    bool Started() const { return pid > 0; }
    // Waits up to the time-out for the program to end.
    WaitResult Wait(int timeoutMs);

private:
    pid_t pid = 0;
};

// Blocks the calling thread.
void Sleep(int ms);

}  // namespace platform
