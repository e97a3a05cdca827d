#include "soundserver/QtDxEventFrm.h"

namespace services {

void QtDxEventFrm::DXCallback(int32_t eventid) {
    // Bound to this object, the call is dropped if the window is gone before it is delivered.
    QMetaObject::invokeMethod(
        this, [this, eventid] { Forward(eventid); }, Qt::QueuedConnection);
}

}  // namespace services
