#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ServiceStandIns.h"

// Answers the program's questions from a script and records every one. A question the script did not
// expect fails the running test and gets a cancelling answer, so nothing ever blocks. While alive it is
// the installed dialog service.
class ScriptedDialogs : public services::DialogService {
public:
    struct Question {
        std::string Kind;  // "msgbox", "input" or "file"
        std::string Text;
        std::string Title;
        services::MsgButtons Buttons = services::MsgButtons::Ok;
        services::MsgDefault DefaultButton = services::MsgDefault::Button1;
    };

    ~ScriptedDialogs() override;

    // A message box with exactly this text and title ("" = the program's title) whose Enter key presses
    // the given button, answered with answer.
    void ExpectMsgBox(const std::string& text, const std::string& title = "",
                      int answer = services::ANSWER_OK,
                      services::MsgDefault defaultButton = services::MsgDefault::Button1);
    void ExpectInputBox(const std::string& prompt, const std::string& answer);
    void ExpectFileDialog(const std::string& title, const services::FileDialogResult& answer);

    const std::vector<Question>& Asked() const { return asked; }
    // Texts of the message boxes shown so far.
    std::vector<std::string> Messages() const;
    bool AllAnswered() const { return script.empty(); }
    // Questions asked that the script did not expect at that point.
    int Unexpected() const { return unexpected; }

    int MsgBox(const std::string& text, services::MsgButtons buttons, services::MsgIcon icon,
               const services::MsgTitle& title, services::MsgDefault defaultButton) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    services::FileDialogResult FileDialog(const services::FileDialogRequest& request) override;

private:
    struct Answer {
        Question Expected;
        int Button = services::ANSWER_OK;
        std::string Text;
        services::FileDialogResult File;
    };
    // The next scripted answer when it matches the question, else nullptr after failing the test.
    const Answer* Take(const Question& question);

    std::deque<Answer> script;
    Answer current;
    std::vector<Question> asked;
    int unexpected = 0;
    DialogsStandIn standIn{this};
};
