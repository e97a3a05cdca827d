/*
 * Answers message boxes, input boxes and file dialogs from a queue of expected questions. The
 * Expect methods append to the script; each dialog method builds a Question and hands it to Take,
 * which compares it with the front entry and gives back that entry's answer. A question that does
 * not match fails the test, and the caller gets a fallback answer so that the code under test can
 * go on.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

ScriptedDialogs::~ScriptedDialogs() {
    // Whatever is still in the script was not asked, and each entry is reported as a failure of
    // its own.
    for (const Answer& left : script) {
        ADD_FAILURE() << "expected " << left.Expected.Kind << " never asked: \"" << left.Expected.Text
                      << "\"";
    }
}

void ScriptedDialogs::ExpectMsgBox(const std::string& text, const std::string& title, int answer,
                                   services::MsgDefault defaultButton) {
    Answer a;
    // An empty title becomes the program's title here and in MsgBox, so both sides compare equal.
    // The Ok buttons only fill the field: Take does not compare buttons.
    a.Expected = {"msgbox", text, title.empty() ? services::PROGRAM_TITLE : title, services::MsgButtons::Ok,
                  defaultButton};
    a.Button = answer;
    script.push_back(a);
}

void ScriptedDialogs::ExpectInputBox(const std::string& prompt, const std::string& answer) {
    Answer a;
    a.Expected = {"input", prompt, ""};
    a.Text = answer;
    script.push_back(a);
}

void ScriptedDialogs::ExpectFileDialog(const std::string& title, const services::FileDialogResult& answer) {
    Answer a;
    a.Expected = {"file", title, ""};
    a.File = answer;
    script.push_back(a);
}

std::vector<std::string> ScriptedDialogs::Messages() const {
    std::vector<std::string> texts;
    for (const Question& q : asked) {
        if (q.Kind == "msgbox") texts.push_back(q.Text);
    }
    return texts;
}

const ScriptedDialogs::Answer* ScriptedDialogs::Take(const Question& question) {
    asked.push_back(question);
    const Question* expected = script.empty() ? nullptr : &script.front().Expected;
    // Order matters, as only the front entry is looked at. Title and default button count for
    // message boxes alone; an input box's title is not checked, and a file dialog carries its
    // title as the text.
    const bool matches =
        expected != nullptr && expected->Kind == question.Kind && expected->Text == question.Text &&
        (question.Kind != "msgbox" ||
         (expected->Title == question.Title && expected->DefaultButton == question.DefaultButton));
    if (!matches) {
        // The front entry stays in the script, so the expected question can still be matched
        // later.
        ++unexpected;
        ADD_FAILURE() << "unexpected " << question.Kind << ": \"" << question.Text << "\" titled \""
                      << question.Title << "\" with Enter on button "
                      << static_cast<int>(question.DefaultButton) + 1
                      << (script.empty() ? std::string(" (no question expected)")
                                         : " (expected \"" + script.front().Expected.Text + "\")");
        return nullptr;
    }
    // Copied into a member because pop_front destroys the entry; the returned pointer holds this
    // answer until the next match overwrites it.
    current = script.front();
    script.pop_front();
    return &current;
}

int ScriptedDialogs::MsgBox(const std::string& text, services::MsgButtons buttons, services::MsgIcon,
                            const services::MsgTitle& title, services::MsgDefault defaultButton) {
    Question q{"msgbox", text, title.Text().empty() ? services::PROGRAM_TITLE : title.Text(), buttons,
               defaultButton};
    const Answer* answer = Take(q);
    if (answer == nullptr)
        return buttons == services::MsgButtons::Ok ? services::ANSWER_OK : services::ANSWER_CANCEL;
    return answer->Button;
}

std::string ScriptedDialogs::InputBox(const std::string& prompt, const std::string& title,
                                      const std::string&) {
    const Answer* answer = Take({"input", prompt, title});
    return answer == nullptr ? std::string() : answer->Text;
}

services::FileDialogResult ScriptedDialogs::FileDialog(const services::FileDialogRequest& request) {
    const Answer* answer = Take({"file", request.Title, ""});
    return answer == nullptr ? services::FileDialogResult{} : answer->File;
}
