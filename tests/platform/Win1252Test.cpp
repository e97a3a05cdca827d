#include <gtest/gtest.h>

#include "platform/Win1252.h"

using platform::Utf8ToWin1252;
using platform::Win1252ToUtf8;

TEST(Win1252, EveryByteSurvivesRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToWin1252(Win1252ToUtf8(all)), all);
}

// The bytes 0x80..0x9F as the code page's published table gives them; its five undefined bytes stand for
// the C1 controls of the same value, so that they too come back as they were.
TEST(Win1252, HighControlRangeFollowsThePublishedTable) {
    const struct {
        unsigned char Byte;
        const char* Character;
    } table[] = {
        {0x80, "\u20AC"}, {0x81, "\u0081"}, {0x82, "\u201A"}, {0x83, "\u0192"}, {0x84, "\u201E"},
        {0x85, "\u2026"}, {0x86, "\u2020"}, {0x87, "\u2021"}, {0x88, "\u02C6"}, {0x89, "\u2030"},
        {0x8A, "\u0160"}, {0x8B, "\u2039"}, {0x8C, "\u0152"}, {0x8D, "\u008D"}, {0x8E, "\u017D"},
        {0x8F, "\u008F"}, {0x90, "\u0090"}, {0x91, "\u2018"}, {0x92, "\u2019"}, {0x93, "\u201C"},
        {0x94, "\u201D"}, {0x95, "\u2022"}, {0x96, "\u2013"}, {0x97, "\u2014"}, {0x98, "\u02DC"},
        {0x99, "\u2122"}, {0x9A, "\u0161"}, {0x9B, "\u203A"}, {0x9C, "\u0153"}, {0x9D, "\u009D"},
        {0x9E, "\u017E"}, {0x9F, "\u0178"},
    };
    for (const auto& entry : table) {
        const std::string byte(1, static_cast<char>(entry.Byte));
        SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << int{entry.Byte});
        EXPECT_EQ(Win1252ToUtf8(byte), entry.Character);
        EXPECT_EQ(Utf8ToWin1252(entry.Character), byte);
    }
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
