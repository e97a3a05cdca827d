#pragma once

// The uninstaller from start to end, as its main runs it with the dialog and shell services installed:
// the arguments are the setup uninstaller's command. Gives the exit code.
int RunUninstaller(int argc, char* argv[]);
