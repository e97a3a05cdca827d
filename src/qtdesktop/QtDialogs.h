#pragma once

#include <QStringList>

#include "services/Dialogs.h"

namespace services {

// The real message boxes, input boxes and file dialogs, modal over the active window.
class QtDialogs : public DialogService {
public:
    int MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const MsgTitle& title,
               MsgDefault defaultButton) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    FileDialogResult FileDialog(const FileDialogRequest& request) override;
};

// "Wave files(*.wav)|*.wav|All files|*.*" as the toolkit's name filters.
QStringList NameFiltersFromFilter(const std::string& filter);

}  // namespace services
