#include "kit/GuardedApplication.h"
#include "qtdesktop/QtDialogs.h"
#include "qtdesktop/QtShell.h"
#include "uninstaller/UninstMod.h"

int main(int argc, char* argv[]) {
    // Taken before the toolkit sees them: it would swallow any of the setup command's words that look
    // like its own options.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    GuardedApplication application(argc, argv, UninstallTitle);
    // The window's close box ends the program through its own handler, with its own exit code.
    QApplication::setQuitOnLastWindowClosed(false);
    services::QtDialogs dialogs;
    services::SetDialogs(&dialogs);
    services::QtShell shell;
    services::SetShell(&shell);
    const int status = UninstMain(arguments) ? QApplication::exec() : 0;
    ResetUninstaller();
    services::SetShell(nullptr);
    services::SetDialogs(nullptr);
    return status;
}
