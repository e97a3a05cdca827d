#pragma once

#include <QApplication>
#include <functional>

#include "services/MsgTitle.h"

// The application object of both programs. Every window event (mouse, key, timer, paint, a queued
// device notification) is delivered inside one handler: an error that escapes the event's own handler
// is shown in a message box, as the program's handlers show theirs, and the program goes on. A window
// under a modal dialog refuses presses from assistive tools as it refuses the mouse.
class GuardedApplication : public QApplication {
public:
    // errorTitle gives the title of that message box; without it the program's title is used.
    GuardedApplication(int& argc, char** argv, std::function<services::MsgTitle()> errorTitle = {});

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void ShowError(const std::exception& error) const;

    std::function<services::MsgTitle()> errorTitle;
};
