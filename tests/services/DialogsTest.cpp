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

namespace {

// A title that reaches a message as text, as a sound back-end gives it, keeps its words when it is one of
// the program's titles; any other text falls back to the program's own rather than showing unmeasured.
TEST(MsgTitle, TitleGivenAsTextIsKnownByItsWords) {
    const struct {
        std::string text;
        services::MsgTitle title;
    } cases[] = {
        {"Play Failed", services::FixedTitle::PlayFailed},
        {"Wave file load error", services::FixedTitle::WaveFileLoadError},
        {"play failed", {}},
        {"", {}},
        {"S1", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(services::MsgTitle::Known(c.text), c.title) << c.text;
    }
    EXPECT_EQ(services::MsgTitle(services::FixedTitle::PlayFailed).Text(), "Play Failed");
    EXPECT_EQ(services::MsgTitle(services::NamingTitle::ErrorLoading, "a.wav").Text(), "Error Loading a.wav");
}

}  // namespace
