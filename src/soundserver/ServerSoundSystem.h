#pragma once

#include "services/DirectSound.h"

namespace services {

// Sound output through the desktop's sound server. Use it on the user-interface thread, with the
// application object alive. Whether there is an output is known from the server's own reports, without a
// question each time; a server that does not answer has none. The same reports tell when an output
// appears or goes.
class ServerSoundSystem : public SoundSystem {
public:
    std::unique_ptr<DirectSound> DirectSoundCreate() override;
    std::unique_ptr<DxEventFrm> NewDxEventFrm() override;
    bool HasOutputDevice() override;
    bool OutputKnown() override;
    void WatchOutput(std::function<void()> changed) override;
};

}  // namespace services
