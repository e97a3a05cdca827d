#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "playback/PlayView.h"

// The main window's part in playing: what the play commands showed, whether they started the timer, and
// what the sound line last said of the output.
class RecordingPlayView : public PlayView {
public:
    int32_t Handle = 4711;
    std::string Status = "Sound Status:";
    bool TimerOn = false;
    std::optional<bool> OutputReady;

    int32_t WindowHandle() override { return Handle; }
    void SetSoundStatus(const std::string& caption) override { Status = caption; }
    void ShowOutputReady(bool ready) override { OutputReady = ready; }
    void EnablePlayPosTimer() override { TimerOn = true; }
};
