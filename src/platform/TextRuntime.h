#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Number and text rules shared by the whole program: rounding to nearest with halves to even,
// leading-number parsing, fixed C-locale formatting and case-insensitive comparison of ASCII text.

double RoundHalfEven(double value);
// Rounds half to even into 32 bits; throws RunTimeError (OVERFLOW_ERROR) when out of range.
int32_t ToInt32(double value);
// Rounds half to even into 16 bits; throws RunTimeError (OVERFLOW_ERROR) when out of range.
int16_t ToInt16(double value);

// The numeric value of the text's leading number (blanks skipped, "." as decimal point), 0 if none.
double Val(std::string_view text);

// Decimal text with a leading blank for non-negative numbers (" 12", "-3").
std::string StrNumber(int64_t value);

std::string LCase(std::string_view text);
std::string Trim(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
std::vector<std::string> Split(std::string_view text, std::string_view separator);
