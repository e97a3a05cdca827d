/*
 * Pins down number rounding, number parsing and text helpers by example, mostly through tables of
 * input and expected result.
 */
#include <gtest/gtest.h>

#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"

TEST(Rounding, HalvesGoToEven) {
    const std::pair<double, int32_t> cases[] = {{2.5, 2},  {3.5, 4},  {-2.5, -2},       {1.5, 2},
                                                {0.49, 0}, {-0.5, 0}, {22936.9, 22937}, {26213.6, 26214}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(ToInt32(value), expected) << value;
}

TEST(Rounding, OutOfRangeIsOverflow) {
    // The range is checked after rounding: 32767.4 becomes 32767 and fits, while 32767.5 goes to
    // the even 32768 and does not.
    EXPECT_EQ(ToInt16(32767.4), 32767);
    EXPECT_THROW(ToInt16(32767.5), RunTimeError);
    EXPECT_THROW(ToInt32(3e9), RunTimeError);
    try {
        ToInt32(-3e9);
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.Number, RunTimeError::OVERFLOW_ERROR);
        EXPECT_EQ(error.Description(), "Overflow");
    }
}

TEST(Val, LeadingNumberOrZero) {
    // An exponent without digits is ignored, so "1e" gives 1, and a comma ends the number, so
    // "320,100" gives 320.
    const std::pair<const char*, double> cases[] = {
        {"1", 1}, {"  42abc", 42}, {"-7", -7}, {"3.25", 3.25}, {".5", 0.5},      {"yes", 0},
        {"", 0},  {"1e3", 1000},   {"1e", 1},  {"-", 0},       {"320,100", 320}, {"+8", 8}};
    for (const auto& [text, expected] : cases) EXPECT_DOUBLE_EQ(Val(text), expected) << text;
}

TEST(Text, NumbersAndCase) {
    // A number that is not negative gets a blank where the minus would stand.
    EXPECT_EQ(StrNumber(12), " 12");
    EXPECT_EQ(StrNumber(0), " 0");
    EXPECT_EQ(StrNumber(-3), "-3");
    EXPECT_EQ(LCase("AbC1"), "abc1");
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_TRUE(EqualsNoCase("Alarm.Wav", "alarm.wav"));
    EXPECT_TRUE(EndsWithNoCase("song.QVSNG", ".QvSng"));
    EXPECT_EQ(Split("a,b,,c", ","), (std::vector<std::string>{"a", "b", "", "c"}));
}
