#pragma once

#include "playback/MsgBoxOb.h"

// Plays the current wave image with the one-call sound player. It cannot tell when a sound ends, so it
// leaves the play status alone.
class PlayApiClass {
public:
    PlayApiClass() = default;
    ~PlayApiClass();
    PlayApiClass(const PlayApiClass&) = delete;
    PlayApiClass& operator=(const PlayApiClass&) = delete;

    bool PlayMe(bool LoopMe);
    bool StopPlay();

    MsgBoxObHandler MsgBoxOb;
};
