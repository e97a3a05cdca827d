#pragma once

#include <QObject>

#include "services/DxEventFrm.h"

namespace services {

// Crosses a device event over to the user-interface thread as a queued call, so handlers run one at a
// time from the event loop whichever thread signalled.
class QtDxEventFrm : public QObject, public DxEventFrm {
    Q_OBJECT

public:
    void DXCallback(int32_t eventid) override;
};

}  // namespace services
