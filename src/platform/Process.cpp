#include "platform/Process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace platform {
namespace {
constexpr auto POLL_STEP = std::chrono::milliseconds(10);

int FileRunError(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return EACCES;
    return access(path.c_str(), X_OK) == 0 ? 0 : errno;
}
}  // namespace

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

int RunError(const std::string& program) {
    if (program.empty()) return ENOENT;
    if (program.find('/') != std::string::npos) return FileRunError(program);
    const char* searchPath = std::getenv("PATH");
    std::istringstream folders(searchPath != nullptr ? searchPath : "");
    int error = ENOENT;
    for (std::string folder; std::getline(folders, folder, ':');) {
        const int found = FileRunError((folder.empty() ? std::string(".") : folder) + "/" + program);
        if (found == 0) return 0;
        if (found != ENOENT && found != ENOTDIR) error = found;
    }
    return error;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
