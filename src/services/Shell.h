#pragma once

#include <string>
#include <vector>

// Opens a document, a web page or a mail link with the desktop's default program, or starts a program.
namespace services {

class ShellService {
public:
    virtual ~ShellService() = default;
    // Throws RunTimeError when the target cannot be handed to the desktop.
    virtual void Open(const std::string& target) = 0;
    // Starts a program with its arguments (no shell sees them) and leaves it running; throws RunTimeError
    // when it cannot start.
    virtual void Execute(const std::string& program, const std::vector<std::string>& arguments);
};

ShellService& Shell();
// nullptr puts the default back, which has no desktop and fails every open.
void SetShell(ShellService* service);

}  // namespace services
