#pragma once

#include <chrono>

#include "core/BusyIndicator.h"

class MainFrm;

// Long work shows the hourglass and the main window's "Please wait" panel over the hint line, and keeps
// the windows painting while it runs. Of the child's input meanwhile only Stop Play is taken, so a render
// can be stopped; the rest is dropped.
class MainBusyIndicator : public BusyIndicator {
public:
    explicit MainBusyIndicator(MainFrm& window) : window(window) {}
    void Begin() override;
    void End() override;
    void Pulse() override;

private:
    void PaintMeanwhile();

    MainFrm& window;
    int depth = 0;
    std::chrono::steady_clock::time_point lastPulse;
};
