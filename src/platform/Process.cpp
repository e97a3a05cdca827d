#include "platform/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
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

    WaitResult Wait(int timeoutMs) override {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const pid_t done = waitpid(pid, nullptr, WNOHANG);
            if (done == pid) {
                pid = 0;
                return WaitResult::Ended;
            }
            if (done < 0 && errno != EINTR) return WaitResult::Failed;
            if (std::chrono::steady_clock::now() >= deadline) return WaitResult::TimedOut;
            std::this_thread::sleep_for(POLL_STEP);
        }
    }

private:
    pid_t pid;
};

ProcessService realProcesses;
ProcessService* current = &realProcesses;

}  // namespace

std::unique_ptr<RunningProgram> ProcessService::Start(const std::string& program,
                                                      const std::vector<std::string>& arguments, int& error) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) return nullptr;
    return std::make_unique<SpawnedProgram>(child);
}

void ProcessService::Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

ProcessService& Processes() { return *current; }

void SetProcesses(ProcessService* service) { current = service != nullptr ? service : &realProcesses; }

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
    running = Processes().Start(program, arguments, startError);
    return running != nullptr;
}

ChildProcess::WaitResult ChildProcess::Wait(int timeoutMs) {
    if (running == nullptr) return WaitResult::Failed;
    const WaitResult result = running->Wait(timeoutMs);
    if (result == WaitResult::Ended) running.reset();
    return result;
}

int RunError(const std::string& program) {
    if (program.empty()) return ENOENT;
    if (program.find('/') != std::string::npos) return ProgramFileError(program);
    const char* searchPath = std::getenv("PATH");
    std::istringstream folders(searchPath != nullptr ? searchPath : "");
    int error = ENOENT;
    for (std::string folder; std::getline(folders, folder, ':');) {
        const int found = ProgramFileError((folder.empty() ? std::string(".") : folder) + "/" + program);
        if (found == 0) return 0;
        if (found != ENOENT && found != ENOTDIR) error = found;
    }
    return error;
}

void Sleep(int ms) { Processes().Sleep(ms); }

}  // namespace platform
