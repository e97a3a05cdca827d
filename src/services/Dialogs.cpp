/*
 * Sends message boxes, input boxes and file dialogs through one replaceable service pointer, which
 * starts at an answerer that prints to standard error. The free functions fill in what their
 * callers leave out and forward to the service installed at that moment. The pointer does not own
 * the service, so an installed one must live until it is replaced.
 */
#include "services/Dialogs.h"

#include <iostream>

namespace services {
namespace {

class ConsoleDialogs : public DialogService {
public:
    int MsgBox(const std::string& text, MsgButtons buttons, MsgIcon, const MsgTitle& title,
               MsgDefault) override {
        std::cerr << "[" << (title.Text().empty() ? PROGRAM_TITLE : title.Text()) << "] " << text << "\n";
        // Both Yes/No sets get No (7), the other two OK (1).
        return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? ANSWER_OK : ANSWER_NO;
    }
    std::string InputBox(const std::string& prompt, const std::string&, const std::string&) override {
        std::cerr << "[input] " << prompt << " (cancelled)\n";
        return "";
    }
    FileDialogResult FileDialog(const FileDialogRequest& request) override {
        std::cerr << "[file dialog] " << request.Title << " (cancelled)\n";
        return {};
    }
};

ConsoleDialogs consoleDialogs;
DialogService* current = &consoleDialogs;

}  // namespace

DialogService& Dialogs() { return *current; }

void SetDialogs(DialogService* service) { current = service != nullptr ? service : &consoleDialogs; }

int MsgBox(const std::string& text, MsgButtons buttons, const MsgTitle& title, MsgIcon icon) {
    return current->MsgBox(text, buttons, icon, title, MsgDefault::Button1);
}

int MsgBox(const std::string& text, MsgButtons buttons, MsgDefault defaultButton) {
    return current->MsgBox(text, buttons, MsgIcon::None, {}, defaultButton);
}

}  // namespace services
