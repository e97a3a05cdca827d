#pragma once

#include <string>

#include "services/MsgTitle.h"

// Message boxes, input boxes and the open/save file dialog. The windows install the real ones; tests
// install a scripted answerer; without either, questions are written to standard error and get the
// default answer, so plain tools never block.
namespace services {

inline constexpr const char* PROGRAM_TITLE = "Quorvel Zubi Composer";

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Exclamation, Stop };
// Which button Enter presses, counted from the left as the buttons are listed.
enum class MsgDefault { Button1, Button2, Button3 };

// Answers as the classic message box numbers them.
enum MsgAnswer { ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_YES = 6, ANSWER_NO = 7 };

// File dialog flags with their classic values.
enum FileDialogFlags {
    FLAG_OVERWRITE_PROMPT = 2,
    FLAG_HIDE_READ_ONLY = 4,
    FLAG_PATH_MUST_EXIST = 2048,
    FLAG_FILE_MUST_EXIST = 4096,
};

struct FileDialogRequest {
    bool Save = false;
    std::string Title;
    std::string InitDir;
    std::string FileName;
    std::string DefaultExt;
    std::string Filter;  // "description|pattern;pattern|description|pattern"
    int FilterIndex = 1;
    int Flags = 0;
};

struct FileDialogResult {
    bool Cancelled = true;
    std::string FileName;   // full path
    std::string FileTitle;  // name without folder
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // The message's lines are separated by CRLF or LF.
    virtual int MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const MsgTitle& title,
                       MsgDefault defaultButton) = 0;
    // "" when cancelled.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) = 0;
    virtual FileDialogResult FileDialog(const FileDialogRequest& request) = 0;
};

DialogService& Dialogs();
// nullptr puts the standard-error answerer back.
void SetDialogs(DialogService* service);

int MsgBox(const std::string& text, MsgButtons buttons = MsgButtons::Ok, const MsgTitle& title = {},
           MsgIcon icon = MsgIcon::None);
// A question whose Enter key gives the answer that loses nothing, under the program's title.
int MsgBox(const std::string& text, MsgButtons buttons, MsgDefault defaultButton);

}  // namespace services
