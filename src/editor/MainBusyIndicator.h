#pragma once

#include "core/BusyIndicator.h"

class MainFrm;

// Long work shows the hourglass and the main window's "Please wait" panel over the hint line.
class MainBusyIndicator : public BusyIndicator {
public:
    explicit MainBusyIndicator(MainFrm& window) : window(window) {}
    void Begin() override;
    void End() override;

private:
    MainFrm& window;
    int depth = 0;
};
