#include "platform/Process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace platform {
namespace {
constexpr auto POLL_STEP = std::chrono::milliseconds(10);
}

ChildProcess::~ChildProcess() {
    // A program still running is left to finish on its own; reap it if it already has.
    if (pid > 0) waitpid(pid, nullptr, WNOHANG);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    startError = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (startError != 0) return false;
    pid = child;
    return true;
}

ChildProcess::WaitResult ChildProcess::Wait(int timeoutMs) {
    if (pid <= 0) return WaitResult::Failed;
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

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
