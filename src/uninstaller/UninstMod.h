#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/MsgTitle.h"

class FeedBackFrm;

// The detected product and the setup uninstaller's command line.
extern std::string ProductName;
extern int32_t ProductIndex;
extern std::string ProductExe;
extern std::string FeedbackPage;
extern std::string CommandLine;
// The setup uninstaller and its arguments, exactly as the program received them.
extern std::vector<std::string> CommandArguments;

// How the program ends, for whoever started it: a caller tells a finished uninstall by 0.
inline constexpr int UNINSTALL_COMPLETED = 0;
inline constexpr int UNINSTALL_FAILED = 1;
// The user said no, or the program was not started with the setup uninstaller's command.
inline constexpr int UNINSTALL_NOT_DONE = 2;

// The exit code once the program has ended, empty while it runs on.
extern std::optional<int> UninstExitCode;

// Start-up: checks how the program was started, asks for confirmation and opens the feedback window.
// True when the window is open and the program lives on in the event loop; otherwise the program has
// ended with UninstExitCode.
bool UninstMain(const std::vector<std::string>& arguments);

void FindInstalledProduct();
// Continue in the feedback window: when the setup uninstaller can be run, and can still be run once the
// product's data is gone, deletes that data and runs it; otherwise says why and ends with nothing deleted.
void ContinueUninstall();
// The product's settings file and, for the composer, its library with all its files.
void DeleteProductData();
// Runs the setup uninstaller from the file found for it, with the arguments as received, waits for it and
// ends the program.
void RunSetupUninstaller(const std::string& program);
void CancelUninstall();

// Unloads the feedback window and leaves the event loop with the code.
void EndProgram(int code);

// The feedback window, loaded on first use.
FeedBackFrm& FeedBack();
bool FeedBackLoaded();

// "Uninstall " and the product: the title of every message.
services::MsgTitle UninstallTitle();
// The mail link of the feedback window, subject and body filled in for the product.
std::string FeedbackMailLink();

// Back to the state before start-up, the window unloaded.
void ResetUninstaller();
