#include <gtest/gtest.h>

#include "platform/Win1252.h"

using platform::Utf8ToWin1252;
using platform::Win1252ToUtf8;

TEST(Win1252, EveryByteSurvivesRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToWin1252(Win1252ToUtf8(all)), all);
}

TEST(Win1252, MapsTheSpecialRange) {
    EXPECT_EQ(Win1252ToUtf8("\x80\x99\x9F"), "\xE2\x82\xAC\xE2\x84\xA2\xC5\xB8");
    EXPECT_EQ(Utf8ToWin1252("\xE2\x80\x9C"
                            "Zubi"
                            "\xE2\x80\x9D"),
              "\x93Zubi\x94");
}

TEST(Win1252, UnrepresentableAndBrokenTextBecomesQuestionMarks) {
    EXPECT_EQ(Utf8ToWin1252("a\xE4\xB8\xAD"
                            "b"),
              "a?b");  // CJK character
    EXPECT_EQ(Utf8ToWin1252("a\xF0\x9F\x8E\xB5"
                            "b"),
              "a?b");  // emoji
    EXPECT_EQ(Utf8ToWin1252("a\xC3"
                            "b"),
              "a?b");                       // cut sequence
    EXPECT_EQ(Utf8ToWin1252("\xFF"), "?");  // not UTF-8 at all
}
