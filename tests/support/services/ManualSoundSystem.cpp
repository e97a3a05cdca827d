/*
 * Plays sound against a clock in microseconds that the system holds and only Move advances.
 * Buffers register with the system when made and measure what was heard from that clock. Events go
 * into one shared queue, from which DeliverEvents hands them to their windows in order. A
 * generation number ties each sound object and its buffers to the device they were opened on, so
 * those from before a failure cannot start. All of these objects refer back to the system and must
 * be gone before it.
 */
#include "ManualSoundSystem.h"

#include <algorithm>
#include <vector>

#include "platform/RunTimeError.h"

class ManualSoundBuffer : public services::SoundBuffer {
public:
    ManualSoundBuffer(ManualSoundSystem& system, std::shared_ptr<services::SoundEvents> events,
                      const services::PcmFormat& format, int32_t bytes, int deviceGeneration)
        : SoundBuffer(std::move(events), format, bytes), system(system), deviceGeneration(deviceGeneration) {
        system.buffers.insert(this);
        system.latest = this;
        ++system.created;
    }
    ~ManualSoundBuffer() override {
        system.buffers.erase(this);
        // Once the newest buffer is gone, Latest gives null rather than the buffer made before it.
        if (system.latest == this) system.latest = nullptr;
    }
    void Fail() { MarkLost(); }

protected:
    void StartStream(int32_t) override {
        // FailDevice raises the system's generation and RestoreDevice does not lower it, so a
        // buffer made at generation 0 is refused for good once the count is 1.
        if (deviceGeneration != system.generation) throw RunTimeError(5, "The sound device does not play");
        startedAt = system.clock;
    }
    void StopStream() override {}
    int64_t HeardMicroseconds() override { return system.clock - startedAt; }

private:
    ManualSoundSystem& system;
    int deviceGeneration;  // of the device the buffer was made on
    int64_t startedAt = 0;
};

class ManualEventWindow : public services::DxEventFrm {
public:
    explicit ManualEventWindow(ManualSoundSystem& system) : system(system) {}
    ~ManualEventWindow() override {
        // Events still waiting for this window go with it, or DeliverEvents would call a destroyed
        // object.
        std::erase_if(system.queue, [this](const auto& entry) { return entry.first == this; });
    }
    void DXCallback(int32_t eventid) override { system.queue.emplace_back(this, eventid); }
    void Deliver(int32_t eventid) { Forward(eventid); }

private:
    ManualSoundSystem& system;
};

class ManualDirectSound : public services::DirectSound {
public:
    explicit ManualDirectSound(ManualSoundSystem& system) : system(system), generation(system.generation) {}

protected:
    // A device that went away still makes buffers, as a sound server's client library does, but they
    // never start.
    std::unique_ptr<services::SoundBuffer> NewBuffer(std::shared_ptr<services::SoundEvents> events,
                                                     const services::PcmFormat& format,
                                                     int32_t bytes) override {
        // Only a device of the current generation is refused here, as after
        // SetDevicePresent(false), which takes the output away without raising the generation.
        if (generation == system.generation && system.NoDevice)
            throw RunTimeError(5, "No sound output device");
        if (system.Accepts && !system.Accepts(format))
            throw RunTimeError(5, "The sound device refuses the format");
        return std::make_unique<ManualSoundBuffer>(system, std::move(events), format, bytes, generation);
    }

private:
    ManualSoundSystem& system;
    int generation;
};

void ManualSoundSystem::Advance(int64_t milliseconds) {
    Move(milliseconds);
    DeliverEvents();
}

void ManualSoundSystem::Move(int64_t milliseconds) {
    // The clock counts microseconds, so a move of 20 milliseconds adds 20000.
    clock += milliseconds * 1000;
    const std::vector<ManualSoundBuffer*> moving(buffers.begin(), buffers.end());
    for (ManualSoundBuffer* buffer : moving) buffer->Refresh();
}

void ManualSoundSystem::FailDevice() {
    NoDevice = true;
    // Raised before the buffers are told, so one that is started again in response already finds
    // its device gone.
    ++generation;
    const std::vector<ManualSoundBuffer*> failing(buffers.begin(), buffers.end());
    for (ManualSoundBuffer* buffer : failing) buffer->Fail();
    DeliverEvents();
}

void ManualSoundSystem::RestoreDevice() { NoDevice = false; }

void ManualSoundSystem::SetDevicePresent(bool present) {
    NoDevice = !present;
    if (watcher) watcher();
}

void ManualSoundSystem::DeliverEvents() {
    while (!queue.empty()) {
        const auto [window, eventid] = queue.front();
        // The entry is copied and removed before delivery, because a handler may signal more
        // events or destroy a window, and both change the queue. Events added meanwhile are
        // delivered in this same run.
        queue.pop_front();
        window->Deliver(eventid);
    }
}

services::SoundBuffer* ManualSoundSystem::Latest() const { return latest; }

int ManualSoundSystem::Playing() const {
    return static_cast<int>(
        std::count_if(buffers.begin(), buffers.end(), [](auto* b) { return b->Playing(); }));
}

std::unique_ptr<services::DirectSound> ManualSoundSystem::DirectSoundCreate() {
    if (NoDevice) throw RunTimeError(5, "No sound output device");
    // With FailingOpens at 2, two opens throw and the third succeeds. An open refused for NoDevice
    // does not use up the count.
    if (FailingOpens > 0) {
        --FailingOpens;
        throw RunTimeError(5, "The sound device refuses the format");
    }
    return std::make_unique<ManualDirectSound>(*this);
}

std::unique_ptr<services::DxEventFrm> ManualSoundSystem::NewDxEventFrm() {
    return std::make_unique<ManualEventWindow>(*this);
}
