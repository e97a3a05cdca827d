/*
 * Ties event numbers to the windows that receive them. Signal looks a number up and calls its
 * window, whose handler runs through Forward. The table holds plain pointers, so an event must be
 * destroyed before its window.
 */
#include "services/DxEventFrm.h"

#include "platform/RunTimeError.h"
#include "services/Dialogs.h"

namespace services {

void DxEventFrm::Forward(int32_t eventid) {
    if (!DxEventForward) return;
    try {
        DxEventForward(eventid);
    } catch (const std::exception& error) {
        MsgBox(DescribeError(error));
    }
}

int32_t SoundEvents::Create(DxEventFrm& window) {
    // Numbers start at 1, which leaves 0 free for "no event".
    windows[++lastId] = &window;
    return lastId;
}

void SoundEvents::Destroy(int32_t eventId) { windows.erase(eventId); }

EventSource::EventSource() : events(std::make_shared<SoundEvents>()) {}

int32_t EventSource::CreateEvent(DxEventFrm& window) { return events->Create(window); }

void EventSource::DestroyEvent(int32_t eventId) { events->Destroy(eventId); }

void SoundEvents::Signal(int32_t eventId) {
    const auto found = windows.find(eventId);
    if (found != windows.end()) found->second->DXCallback(eventId);
}

}  // namespace services
