#pragma once

#include "services/DirectSound.h"

namespace services {

// Sound output through the desktop's sound server. Use it on the user-interface thread, with the
// application object alive.
class ServerSoundSystem : public SoundSystem {
public:
    std::unique_ptr<DirectSound> DirectSoundCreate() override;
    std::unique_ptr<DxEventFrm> NewDxEventFrm() override;
    bool HasOutputDevice() override;
};

}  // namespace services
