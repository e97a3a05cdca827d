#pragma once

#include <functional>
#include <string>

// A mount made for real in a private mount namespace of a child process, so that nothing outside the child
// sees it and it goes when the child ends.
namespace private_mount {

// Exit code of a child that could not mount: this system allows no private mount.
constexpr int NO_PRIVATE_MOUNT = 77;

// A file system that fills up for real: runs the body in a child process with a tmpfs of the size ("4k",
// "64k") mounted over the folder, which must exist; the child ends with the body's result. Returns that
// result, or NO_PRIVATE_MOUNT.
int RunWithSmallFileSystem(const std::string& folder, const std::string& size,
                           const std::function<int()>& body);

// The same folder or file under a second path: runs the body in a child process with the source bound
// over the target (a folder for a folder, a file for a file), which must exist. Returns the body's result,
// or NO_PRIVATE_MOUNT.
int RunWithBindMount(const std::string& source, const std::string& target, const std::function<int()>& body);

}  // namespace private_mount
