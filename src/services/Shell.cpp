#include "services/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/RunTimeError.h"

extern char** environ;

namespace services {

void ShellService::Execute(const std::string& program, const std::vector<std::string>& arguments) {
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

namespace {

// Plain tools have no desktop to hand anything to; the windowed programs install theirs.
class NoDesktop : public ShellService {
public:
    void Open(const std::string& target) override {
        throw RunTimeError(RunTimeError::FILE_NOT_FOUND, "No program could open " + target);
    }
};

NoDesktop noDesktop;
ShellService* current = &noDesktop;

}  // namespace

ShellService& Shell() { return *current; }

void SetShell(ShellService* service) { current = service != nullptr ? service : &noDesktop; }

}  // namespace services
