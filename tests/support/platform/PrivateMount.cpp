/*
 * Forks a child that enters its own mount namespace, makes the mount and runs the body, whose
 * result travels back as the exit code.
 */
#include "PrivateMount.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace private_mount {
namespace {

// Runs the body in a child process once the mount succeeded in a mount namespace of its own.
int RunWithMount(const std::function<bool()>& mount, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // Without the privilege for a mount namespace alone, a new user namespace can supply it.
        if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(NO_PRIVATE_MOUNT);
        // Stops mounts made below from spreading to the parent's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(NO_PRIVATE_MOUNT);
        if (!mount()) _exit(NO_PRIVATE_MOUNT);
        // Leaves without running the exit handlers copied from the parent.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Only the low 8 bits survive, so a body result of 256 reads as 0; death by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunWithSmallFileSystem(const std::string& folder, const std::string& size,
                           const std::function<int()>& body) {
    const std::string options = "size=" + size;
    return RunWithMount([&] { return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0; },
                        body);
}

int RunWithBindMount(const std::string& source, const std::string& target, const std::function<int()>& body) {
    return RunWithMount(
        [&] { return ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0; }, body);
}

}  // namespace private_mount
