#include <gtest/gtest.h>

#include <string>

#include "services/Dialogs.h"

namespace {

// With no dialogs installed, as in the plain tools, a question is written out and answered at once with
// the answer that changes nothing: OK where that is the only way on, No where there is a choice.
TEST(ConsoleDialogs, AnswerWithoutWaitingAndNeverAgree) {
    const struct {
        services::MsgButtons buttons;
        services::MsgDefault defaultButton;
        int answer;
    } cases[] = {
        {services::MsgButtons::Ok, services::MsgDefault::Button1, services::ANSWER_OK},
        {services::MsgButtons::OkCancel, services::MsgDefault::Button1, services::ANSWER_OK},
        {services::MsgButtons::YesNo, services::MsgDefault::Button1, services::ANSWER_NO},
        {services::MsgButtons::YesNo, services::MsgDefault::Button2, services::ANSWER_NO},
        {services::MsgButtons::YesNoCancel, services::MsgDefault::Button1, services::ANSWER_NO},
        {services::MsgButtons::YesNoCancel, services::MsgDefault::Button3, services::ANSWER_NO},
    };
    for (const auto& c : cases) {
        const int kind = static_cast<int>(c.buttons);
        testing::internal::CaptureStderr();
        EXPECT_EQ(services::MsgBox("Replace it?", c.buttons, c.defaultButton), c.answer) << kind;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Replace it?"), std::string::npos) << kind;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(services::Dialogs().InputBox("Name?", "Title", "old"), "");
    EXPECT_TRUE(services::Dialogs().FileDialog({}).Cancelled);
    testing::internal::GetCapturedStderr();
}

}  // namespace
