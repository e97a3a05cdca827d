/*
 * Finds a program's file, starts it with posix_spawn and learns how it ended by polling waitpid.
 * ChildProcess goes through the current ProcessService, so a replaced service changes both
 * starting and sleeping. The service hands back a RunningProgram, which ChildProcess keeps until a
 * wait reports the end, copying the status out before letting go of it. Errors travel as errno
 * values beside the results.
 */
#include "platform/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/ProgramFile.h"

extern char** environ;

namespace platform {
namespace {
constexpr auto POLL_STEP = std::chrono::milliseconds(10);

class SpawnedProgram : public RunningProgram {
public:
    explicit SpawnedProgram(pid_t child) : pid(child) {}
    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;
    // A program still running is left to finish on its own; reap it if it already has.
    ~SpawnedProgram() override {
        if (pid > 0) waitpid(pid, nullptr, WNOHANG);
    }

    // The child is looked at before the deadline is, so a time-out of 0 still notices one that has
    // ended. An interrupted call counts as not ended yet.
    WaitResult Wait(int timeoutMs) override {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int how = 0;
            const pid_t done = waitpid(pid, &how, WNOHANG);
            if (done == pid) {
                // Once reaped, the number may go to another process, so the destructor must not
                // wait on it. A further Wait here would ask waitpid for 0, any child of our
                // process group; ChildProcess prevents that by dropping the object.
                pid = 0;
                // Exit code 3 gives {3, 0}, death by SIGKILL {0, 9}: a Code of 0 means success
                // only when Signal is 0 too.
                status = WIFSIGNALED(how) ? ExitStatus{0, WTERMSIG(how)} : ExitStatus{WEXITSTATUS(how), 0};
                return WaitResult::Ended;
            }
            if (done < 0 && errno != EINTR) {
                waitError = errno;
                return WaitResult::Failed;
            }
            if (std::chrono::steady_clock::now() >= deadline) return WaitResult::TimedOut;
            std::this_thread::sleep_for(POLL_STEP);
        }
    }

    ExitStatus Status() const override { return status; }
    int WaitError() const override { return waitError; }

private:
    pid_t pid;
    ExitStatus status;
    int waitError = 0;
};

// What posix_spawnp meets where the file is missing or may not be run by us: it tries the next folder.
bool LookFurther(int error) {
    return error == ENOENT || error == EACCES || error == ENOTDIR || error == ESTALE || error == ENODEV ||
           error == ETIMEDOUT;
}

std::string SearchPath() {
    if (const char* path = std::getenv("PATH"); path != nullptr) return path;
    // The system's default, as posix_spawnp takes it when there is no PATH; cut at its closing NUL.
    std::string path(confstr(_CS_PATH, nullptr, 0), '\0');
    confstr(_CS_PATH, path.data(), path.size());
    return path.c_str();
}

ProcessService realProcesses;
ProcessService* current = &realProcesses;

}  // namespace

std::unique_ptr<RunningProgram> ProcessService::Start(const std::string& program,
                                                      const std::vector<std::string>& arguments, int& error) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv points into the strings of words, so words must be complete before this and outlive the
    // spawn call.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    error = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) return nullptr;
    return std::make_unique<SpawnedProgram>(child);
}

void ProcessService::Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

ProcessService& Processes() { return *current; }

void SetProcesses(ProcessService* service) { current = service != nullptr ? service : &realProcesses; }

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
    // Replacing an earlier program does not stop it. The old status and waitError stay until a
    // later Wait changes them.
    running = Processes().Start(program, arguments, startError);
    return running != nullptr;
}

ChildProcess::WaitResult ChildProcess::Wait(int timeoutMs) {
    if (running == nullptr) return WaitResult::Failed;
    const WaitResult result = running->Wait(timeoutMs);
    if (result == WaitResult::Failed) waitError = running->WaitError();
    if (result == WaitResult::Ended) {
        status = running->Status();
        running.reset();
    }
    return result;
}

std::string FindProgram(const std::string& program, int& error) {
    if (program.empty()) {
        error = ENOENT;
        return "";
    }
    if (program.find('/') != std::string::npos) {
        error = ProgramFileError(program);
        return error == 0 ? program : "";
    }
    const std::string folders = SearchPath();
    bool denied = false;
    for (size_t start = 0;;) {
        // With no further colon the end is the length of the list, which marks the last entry.
        // "/a::/b" gives "/a", "" and "/b"; the empty one becomes "./" plus the name.
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        const std::string file = (folder.empty() ? "." : folder) + "/" + program;
        error = ProgramFileError(file);
        if (error == 0) return file;
        if (!LookFurther(error)) return "";
        denied = denied || error == EACCES;
        if (end == folders.size()) break;
        start = end + 1;
    }
    // A file found but not permitted tells more than the ENOENT of a later folder, which would
    // otherwise be the error left.
    if (denied) error = EACCES;
    return "";
}

void Sleep(int ms) { Processes().Sleep(ms); }

void ReportChildEnds() { std::signal(SIGCHLD, SIG_DFL); }

}  // namespace platform
