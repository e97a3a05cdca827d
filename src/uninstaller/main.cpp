/*
 * Lends the uninstaller Qt dialogs and shell for one run.
 */
#include "qtdesktop/QtDialogs.h"
#include "qtdesktop/QtShell.h"
#include "uninstaller/UninstProgram.h"

int main(int argc, char* argv[]) {
    services::QtDialogs dialogs;
    services::SetDialogs(&dialogs);
    services::QtShell shell;
    services::SetShell(&shell);
    const int status = RunUninstaller(argc, argv);
    // Both services are locals of main, so they are unregistered before they are destroyed.
    services::SetShell(nullptr);
    services::SetDialogs(nullptr);
    return status;
}
