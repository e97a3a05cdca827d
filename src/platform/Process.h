#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starting another program of the installation and waiting for it, without a shell in between.
namespace platform {

class ChildProcess {
public:
    enum class WaitResult { Ended, TimedOut, Failed };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs the program with the arguments; false when it could not be started, with the reason in
    // StartError. A program named without a folder is looked for along PATH.
    bool Start(const std::string& program, const std::vector<std::string>& arguments = {});
    bool Started() const { return pid > 0; }
    // The errno of the last failed start, 0 after a good one.
    int StartError() const { return startError; }
    // Waits up to the time-out for the program to end.
    WaitResult Wait(int timeoutMs);

private:
    pid_t pid = 0;
    int startError = 0;
};

// 0 when Start could run the program (a regular file the caller may execute, named with a folder or
// found along PATH), else the errno a start would meet.
int RunError(const std::string& program);

// Blocks the calling thread.
void Sleep(int ms);

}  // namespace platform
