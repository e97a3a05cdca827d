#include "kit/GuardedApplication.h"

#include <utility>

#include "kit/FocusFrameStyle.h"
#include "platform/RunTimeError.h"
#include "services/Dialogs.h"

GuardedApplication::GuardedApplication(int& argc, char** argv, std::function<services::MsgTitle()> errorTitle)
    : QApplication(argc, argv), errorTitle(std::move(errorTitle)) {
    setStyle(new FocusFrameStyle);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(error);
    }
    return false;
}

void GuardedApplication::ShowError(const std::exception& error) const {
    services::MsgBox(DescribeError(error), services::MsgButtons::Ok,
                     errorTitle ? errorTitle() : services::MsgTitle());
}
