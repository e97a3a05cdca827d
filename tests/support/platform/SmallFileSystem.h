#pragma once

#include <functional>
#include <string>

// A file system that fills up for real: a small tmpfs mounted over a folder in a private mount namespace
// of a child process, so that nothing outside the child sees it and it goes when the child ends.
namespace small_fs {

// Exit code of a child that could not mount one: this system allows no private mount.
constexpr int NO_PRIVATE_MOUNT = 77;

// Runs the body in a child process with a tmpfs of the size ("4k", "64k") mounted over the folder, which
// must exist; the child ends with the body's result. Returns that result, or NO_PRIVATE_MOUNT.
int RunWithSmallFileSystem(const std::string& folder, const std::string& size,
                           const std::function<int()>& body);

}  // namespace small_fs
