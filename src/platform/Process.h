#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// Starting another program of the installation and waiting for it, without a shell in between.
namespace platform {

enum class WaitResult { Ended, TimedOut, Failed };

// How a program ended: the code it exited with, or the signal that ended it.
struct ExitStatus {
    int Code = 0;
    int Signal = 0;
};

// One started program, as the process service hands it out.
class RunningProgram {
public:
    virtual ~RunningProgram() = default;
    // Waits up to the time-out for the program to end.
    virtual WaitResult Wait(int timeoutMs) = 0;
    // How the program ended, once Wait has said so.
    virtual ExitStatus Status() const = 0;
    // The errno of a wait that failed: how the program ended can no longer be learnt.
    virtual int WaitError() const = 0;
};

// Starts programs and blocks the calling thread; tests install one that waits on a clock of their own.
class ProcessService {
public:
    virtual ~ProcessService() = default;
    // The started program, or nullptr with the errno of the failed start in error. The program is the
    // path of the file to start, never looked for along PATH (FindProgram finds one for a bare name).
    virtual std::unique_ptr<RunningProgram> Start(const std::string& program,
                                                  const std::vector<std::string>& arguments, int& error);
    virtual void Sleep(int ms);
};

ProcessService& Processes();
// nullptr puts back the service that runs real programs and really sleeps.
void SetProcesses(ProcessService* service);

class ChildProcess {
public:
    using WaitResult = platform::WaitResult;

    // Runs the program with the arguments; false when it could not be started, with the reason in
    // StartError.
    bool Start(const std::string& program, const std::vector<std::string>& arguments = {});
    bool Started() const { return running != nullptr; }
    // The errno of the last failed start, 0 after a good one.
    int StartError() const { return startError; }
    WaitResult Wait(int timeoutMs);
    // How the program ended, once Wait has said so.
    ExitStatus Status() const { return status; }
    // The errno of the last wait that failed on a started program.
    int WaitError() const { return waitError; }

private:
    std::unique_ptr<RunningProgram> running;
    int startError = 0;
    int waitError = 0;
    ExitStatus status;
};

// The file a program name stands for, found as posix_spawnp finds it, known to start as ProgramFileError
// tells: a name with a "/" is that file; a bare name is looked for in the PATH folders in order (an empty
// entry is the current folder, no PATH the system's default path), passing over folders where it is
// missing or may not be run. "" with the errno a start would meet in error when there is none.
std::string FindProgram(const std::string& program, int& error);

// Blocks the calling thread.
void Sleep(int ms);

// A parent that ignores SIGCHLD passes that on to us, and then the system reaps our children itself: a
// wait can no longer tell how one ended. Call once at start, before any child is started.
void ReportChildEnds();

}  // namespace platform
