#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ManualSoundSystem.h"
#include "RecordingPlayView.h"
#include "ScriptedDialogs.h"
#include "core/WaveBuffer.h"
#include "platform/RunTimeError.h"
#include "playback/PlayMod.h"

// Fresh play state over the manual sound device, with scripted dialogs.
class PlaybackTest : public ::testing::Test {
protected:
    PlaybackTest() { ResetPlayMod(); }
    ~PlaybackTest() override { ResetPlayMod(); }

    // A sound of the given frames whose samples count up from 1.
    static WaveBuffer Sound(int32_t frames, int32_t channels = 2, int32_t bits = 16, int32_t rate = 44100) {
        WaveBuffer sound{bits, channels, rate, {}, {}, frames};
        sound.LeftData.resize(static_cast<size_t>(frames) + 1);
        for (int32_t i = 1; i <= frames; ++i)
            sound.LeftData[i] = static_cast<int16_t>(bits == 8 ? i % 100 : i);
        if (channels == 2) sound.RightData = sound.LeftData;
        return sound;
    }

    ScriptedDialogs dialogs;
    ManualSoundSystem system;
};
