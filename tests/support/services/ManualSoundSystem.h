#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "ServiceStandIns.h"

class ManualSoundBuffer;
class ManualEventWindow;

// A sound device for tests: buffers play by a clock that only the test moves, and device events wait in
// a queue that is delivered after each move, as an event loop would. While alive it is the installed
// sound system.
class ManualSoundSystem : public services::SoundSystem {
public:
    ManualSoundSystem() = default;
    ManualSoundSystem(const ManualSoundSystem&) = delete;
    ManualSoundSystem& operator=(const ManualSoundSystem&) = delete;

    // No output device at all.
    bool NoDevice = false;
    // The next count opens of the device fail (later ones succeed).
    int FailingOpens = 0;
    // Formats the device plays; all by default.
    std::function<bool(const services::PcmFormat&)> Accepts;

    // Moves the clock; every playing buffer moves its cursor and the events it signals are delivered.
    void Advance(int64_t milliseconds);
    // Moves the clock but leaves the events signalled waiting for DeliverEvents.
    void Move(int64_t milliseconds);
    // The device goes away under every buffer; the events this signals are delivered. Devices opened
    // before stay gone, even after RestoreDevice.
    void FailDevice();
    // The device is back (a sound server that started again): devices opened from now on play.
    void RestoreDevice();
    // The output device appears or goes while the sound system stays (a sink added to or taken from a
    // running server), and whoever watches the output hears of it at once.
    void SetDevicePresent(bool present);
    void DeliverEvents();

    // The buffer made last, while it exists.
    services::SoundBuffer* Latest() const;
    int BuffersCreated() const { return created; }
    // Buffers currently playing.
    int Playing() const;

    std::unique_ptr<services::DirectSound> DirectSoundCreate() override;
    std::unique_ptr<services::DxEventFrm> NewDxEventFrm() override;
    bool HasOutputDevice() override { return !NoDevice; }
    void WatchOutput(std::function<void()> changed) override { watcher = std::move(changed); }

private:
    friend class ManualSoundBuffer;
    friend class ManualEventWindow;
    friend class ManualDirectSound;

    int64_t clock = 0;   // microseconds
    int generation = 0;  // FailDevice calls so far
    int created = 0;
    std::set<ManualSoundBuffer*> buffers;
    ManualSoundBuffer* latest = nullptr;
    std::deque<std::pair<ManualEventWindow*, int32_t>> queue;
    std::function<void()> watcher;
    SoundSystemStandIn standIn{this};
};
