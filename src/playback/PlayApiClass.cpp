#include "playback/PlayApiClass.h"

#include "platform/SimpleSound.h"
#include "playback/PlayMod.h"

PlayApiClass::~PlayApiClass() { StopPlay(); }

// The loop follows the shared loop switch, which the facade passes in as LoopMe anyway.
bool PlayApiClass::PlayMe(bool) {
    const int flags = platform::SND_ASYNC | platform::SND_MEMORY | (LoopPlay ? platform::SND_LOOP : 0);
    const bool started =
        WaveMemo.size() > 1 && platform::PlaySound(WaveMemo.data() + 1, WaveMemo.size() - 1, flags);
    RaiseMsgBoxOb(MsgBoxOb, "S2", started ? "Played" : "Play Failed");
    return started;
}

bool PlayApiClass::StopPlay() {
    platform::PlaySound(nullptr, 0, platform::SND_SYNC);
    RaiseMsgBoxOb(MsgBoxOb, "S2", "Stopped");
    return true;
}
