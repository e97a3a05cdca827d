#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "playback/MsgBoxOb.h"
#include "services/DirectSound.h"

// Plays the current wave image through a sound buffer of the output device and keeps the play status and
// position current from the buffer's notifications: one every 40 ms of sound and one at its last byte.
class PlayDx7Class {
public:
    PlayDx7Class() = default;
    ~PlayDx7Class();
    PlayDx7Class(const PlayDx7Class&) = delete;
    PlayDx7Class& operator=(const PlayDx7Class&) = delete;

    bool PlayMe(bool LoopMe);
    void PlayContinue();
    void PlayReplay();
    void UpdatePlayPosition();
    void PlayPause();
    bool StopPlay();
    bool PutONDx7Ds(int32_t MFrmHwnd);
    // The device went away under the last play, or when it was to start; only opening the device again
    // brings sound back.
    bool DeviceLost() const { return DsBuf && DsBuf->Lost(); }

    MsgBoxObHandler MsgBoxOb;

private:
    void DxEventFrm1_DxEventForward(int32_t eventid);
    void DxEventFrm2_DxEventForward(int32_t eventid);
    void StartBuffer(bool loop);
    void Notifications(int32_t bufferBytes, int32_t tickBytes);
    bool StopBuffer();
    void ReleaseDx();
    void ReleaseEvent(int32_t& event, std::unique_ptr<services::DxEventFrm>& window);
    services::SoundBuffer& Buffer();
    void Status(const std::string& text);

    std::unique_ptr<services::DirectSound> Ds;
    std::unique_ptr<services::SoundBuffer> DsBuf;
    bool IsPlaying = false;
    std::unique_ptr<services::DxEventFrm> DxEventFrm1;
    std::unique_ptr<services::DxEventFrm> DxEventFrm2;
    int32_t EndEvent = 0;
    int32_t TickEvent = 0;
    std::vector<services::PositionNotify> Notify;
    bool LoopMode = false;
    int32_t LoopCount = 0;
    services::PcmFormat Format;
};
