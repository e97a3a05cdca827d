/*
 * Passes help requests to a replaceable service that the caller keeps alive.
 */
#include "services/Help.h"

#include <iostream>

namespace services {
namespace {

class ConsoleHelp : public HelpService {
public:
    void ShowTopic(const std::string& helpFolder, int32_t contextId) override {
        // The folder needs its own trailing separator: "help/" and 12 give help/12.html.
        std::cerr << "[help] " << helpFolder << contextId << ".html\n";
    }
};

ConsoleHelp consoleHelp;
HelpService* current = &consoleHelp;

}  // namespace

HelpService& Help() { return *current; }

void SetHelp(HelpService* service) { current = service != nullptr ? service : &consoleHelp; }

}  // namespace services
