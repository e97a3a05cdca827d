#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace services {

// The hidden window that receives one sound-device event and raises it again as DxEventForward on the
// user-interface thread, one at a time. Devices may call DXCallback from any thread; each kind of
// device supplies the window that crosses over to where its owner lives.
class DxEventFrm {
public:
    virtual ~DxEventFrm() = default;

    // The device's call when the event bound to this window is signalled.
    virtual void DXCallback(int32_t eventid) = 0;

    std::function<void(int32_t eventid)> DxEventForward;

protected:
    // Raises DxEventForward; a failure inside the handler is shown instead of escaping into the loop.
    void Forward(int32_t eventid);
};

// For devices that signal on their owner's thread: raises the event at once.
class ImmediateEventFrm : public DxEventFrm {
public:
    void DXCallback(int32_t eventid) override { Forward(eventid); }
};

// Event objects, each bound to one window; a signalled event calls its window's DXCallback.
class SoundEvents {
public:
    int32_t Create(DxEventFrm& window);
    void Destroy(int32_t eventId);
    void Signal(int32_t eventId);

private:
    std::map<int32_t, DxEventFrm*> windows;
    int32_t lastId = 0;
};

// An opened device's event objects, output and input alike: the device hands them to the buffers it
// makes, whose notifications signal them.
class EventSource {
public:
    int32_t CreateEvent(DxEventFrm& window);
    void DestroyEvent(int32_t eventId);

protected:
    EventSource();
    // Shared, so that a buffer may outlive its device.
    const std::shared_ptr<SoundEvents>& Events() const { return events; }

private:
    std::shared_ptr<SoundEvents> events;
};

}  // namespace services
