#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <optional>
#include <vector>

#include "core/BusyIndicator.h"
#include "kit/HeldControls.h"
#include "kit/InputGate.h"
#include "kit/Timer.h"

class MainFrm;

// Long work shows the hourglass and the main window's "Please wait" panel over the hint line, and keeps
// the windows painting while it runs. Nothing the child does in the windows open when it began is taken
// meanwhile but Stop Play, so a render can be stopped: their controls are disabled, their input dropped
// and their timers held until the work ends. A window opened meanwhile (a message) can be answered.
class MainBusyIndicator : public BusyIndicator {
public:
    explicit MainBusyIndicator(MainFrm& window) : window(window) {}
    void Begin() override;
    void End() override;
    void Pulse() override;

    // How long the work runs before the windows are first let paint, and then between paints; without a
    // value, the usual interval. Tests that act from inside a pulse let every pulse paint.
    static void SetPulseInterval(std::optional<std::chrono::milliseconds> interval);

private:
    MainFrm& window;
    int depth = 0;
    std::chrono::steady_clock::time_point lastPulse;
    std::optional<Timer::Hold> timers;
    std::vector<QPointer<QWidget>> heldWindows;
    std::optional<InputGate> gate;
    std::optional<HeldControls> held;
};
