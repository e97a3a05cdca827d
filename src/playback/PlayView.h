#pragma once

#include <cstdint>
#include <string>

// What the play commands need of the main window: a handle to own the sound device, its sound-status
// label and its play-position timer.
class PlayView {
public:
    virtual ~PlayView() = default;
    // Any positive number identifying the window; 0 means there is no window to play for.
    virtual int32_t WindowHandle() = 0;
    // The caption of SoundStatusLbl.
    virtual void SetSoundStatus(const std::string& caption) = 0;
    // Says on SoundStatusLbl whether the sound output is open and has a device to play through.
    virtual void ShowOutputReady(bool ready) = 0;
    // Switches PlayPosTimer on; a timer already running keeps its rhythm.
    virtual void EnablePlayPosTimer() = 0;
};
