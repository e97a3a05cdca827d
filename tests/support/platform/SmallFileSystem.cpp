/*
 * Forks a child that enters a mount namespace of its own, mounts a tmpfs there and exits with the
 * body's result, which the parent collects.
 */
#include "SmallFileSystem.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace small_fs {

int RunWithSmallFileSystem(const std::string& folder, const std::string& size,
                           const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(NO_PRIVATE_MOUNT);
        // If the root mount were shared, the tmpfs would spread back to the parent's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(NO_PRIVATE_MOUNT);
        const std::string options = "size=" + size;
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) _exit(NO_PRIVATE_MOUNT);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace small_fs
