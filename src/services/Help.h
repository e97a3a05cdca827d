#pragma once

#include <cstdint>
#include <string>

// Shows a topic of the program's help, picked by its context number, from the help folder the
// program was started with.
namespace services {

class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void ShowTopic(const std::string& helpFolder, int32_t contextId) = 0;
};

HelpService& Help();
// nullptr puts the default back, which only notes the request on standard error.
void SetHelp(HelpService* service);

}  // namespace services
