#pragma once

#include <string>

// Opens a document, a web page or a mail link with the desktop's default program.
namespace platform {

class ShellService {
public:
    virtual ~ShellService() = default;
    // Throws RunTimeError when the target cannot be handed to the desktop.
    virtual void Open(const std::string& target) = 0;
};

ShellService& Shell();
// nullptr puts the default back, which has no desktop and fails every open.
void SetShell(ShellService* service);

}  // namespace platform
