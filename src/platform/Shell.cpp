#include "platform/Shell.h"

#include "platform/RunTimeError.h"

namespace platform {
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

}  // namespace platform
