/*
 * Hands sound events to windows by number and shows a handler's exception in a message box instead
 * of letting it travel on.
 */
#include "platform/DxEventFrm.h"

#include "platform/Dialogs.h"
#include "platform/RunTimeError.h"

namespace platform {

void DxEventFrm::Forward(int32_t eventid) {
    if (!DxEventForward) return;
    try {
        DxEventForward(eventid);
    } catch (const std::exception& error) {
        MsgBox(DescribeError(error));
    }
}

int32_t SoundEvents::Create(DxEventFrm& window) {
    // Only the address is kept, so the window must stay alive until Destroy.
    windows[++lastId] = &window;
    return lastId;
}

void SoundEvents::Destroy(int32_t eventId) { windows.erase(eventId); }

void SoundEvents::Signal(int32_t eventId) {
    const auto found = windows.find(eventId);
    if (found != windows.end()) found->second->DXCallback(eventId);
}

}  // namespace platform
