#include "platform/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/RunTimeError.h"

extern char** environ;

namespace platform {
namespace {

// The desktop's opener takes the target as one argument: no shell sees it.
class DesktopShell : public ShellService {
public:
    void Open(const std::string& target) override {
        std::string program = "xdg-open";
        char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
        pid_t pid = 0;
        const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
        if (error != 0) throw RunTimeError(RunTimeError::FILE_NOT_FOUND, "File not found: xdg-open");
        // xdg-open hands the target over and ends at once; reap it so no zombie stays behind.
        int status = 0;
        waitpid(pid, &status, 0);
    }

    void Execute(const std::string& program, const std::vector<std::string>& arguments) override {
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            throw RunTimeError(RunTimeError::FILE_NOT_FOUND, "File not found: " + program);
        }
        // The program lives on its own; whoever waits for its end keeps it from lingering as a zombie.
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    }
};

DesktopShell desktopShell;
ShellService* current = &desktopShell;

}  // namespace

ShellService& Shell() { return *current; }

void SetShell(ShellService* service) { current = service != nullptr ? service : &desktopShell; }

}  // namespace platform
