#pragma once

// Long work (rendering) shows the hourglass and the main window's "Please wait" panel. The main window
// installs what shows them; without it nothing is shown.
class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
    // Called now and then from the thread that began the work, so the window can keep showing itself.
    virtual void Pulse() {}
};

void SetBusyIndicator(BusyIndicator* indicator);
// Lets the indicator keep the window alive during long work. From any thread: only calls on the thread of
// the busy scope reach the indicator, the others do nothing.
void BusyPulse();

// Shows the indicator for the life of the scope, also when the work fails.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};
