#pragma once

#include "services/Shell.h"

namespace services {

// Hands web pages, mail links and documents to the desktop's default programs and returns at once:
// the program never waits for a browser or a mail program to end.
class QtShell : public ShellService {
public:
    void Open(const std::string& target) override;
};

}  // namespace services
