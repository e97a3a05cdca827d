#include "uninstaller/UninstProgram.h"

#include <string>
#include <vector>

#include "kit/GuardedApplication.h"
#include "platform/Process.h"
#include "uninstaller/UninstMod.h"

int RunUninstaller(int argc, char* argv[]) {
    platform::ReportChildEnds();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // The command line is the setup command: the toolkit would take any of its words that look like its
    // own options ("-platform", "-style", "-reverse"), and would then abort or change our windows.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    GuardedApplication application(toolkitArgc, toolkitArgv, UninstallTitle);
    // The window's close box ends the program through its own handler, with its own exit code.
    QApplication::setQuitOnLastWindowClosed(false);
    if (UninstMain(arguments)) QApplication::exec();
    // Ended some other way than by the program itself (the session closing), nothing was finished.
    const int status = UninstExitCode.value_or(UNINSTALL_NOT_DONE);
    ResetUninstaller();
    return status;
}
