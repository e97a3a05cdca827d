#include "playback/PlayApiClass.h"

#include "playback/PlayMod.h"
#include "services/SimpleSound.h"

PlayApiClass::~PlayApiClass() { StopPlay(); }

// The loop follows the shared loop switch, which the facade passes in as LoopMe anyway.
bool PlayApiClass::PlayMe(bool) {
    const int flags = services::SND_ASYNC | services::SND_MEMORY | (LoopPlay ? services::SND_LOOP : 0);
    const bool started =
        WaveMemo.size() > 1 && services::PlaySound(WaveMemo.data() + 1, WaveMemo.size() - 1, flags);
    RaiseMsgBoxOb(MsgBoxOb, "S2", started ? "Played" : "Play Failed");
    return started;
}

bool PlayApiClass::StopPlay() {
    services::PlaySound(nullptr, 0, services::SND_SYNC);
    RaiseMsgBoxOb(MsgBoxOb, "S2", "Stopped");
    return true;
}
