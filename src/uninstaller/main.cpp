#include <QApplication>

#include "platform/QtDialogs.h"
#include "uninstaller/UninstMod.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The window's close box ends the program through its own handler, with its own exit code.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::QtDialogs dialogs;
    platform::SetDialogs(&dialogs);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const int status = UninstMain(arguments) ? QApplication::exec() : 0;
    ResetUninstaller();
    platform::SetDialogs(nullptr);
    return status;
}
