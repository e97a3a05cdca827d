#pragma once

// Long work (rendering) shows the hourglass and the main window's "Please wait" panel. The main window
// installs what shows them; without it nothing is shown.
class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
};

void SetBusyIndicator(BusyIndicator* indicator);

// Shows the indicator for the life of the scope, also when the work fails.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};
