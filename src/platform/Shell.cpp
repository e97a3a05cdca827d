#include "platform/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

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
};

DesktopShell desktopShell;
ShellService* current = &desktopShell;

}  // namespace

ShellService& Shell() { return *current; }

void SetShell(ShellService* service) { current = service != nullptr ? service : &desktopShell; }

}  // namespace platform
