/*
 * Rounds doubles into bounded integers, reads and writes numbers as text, and compares, trims and
 * splits ASCII text. The two integer conversions share one template and differ only in their
 * range. Case folding touches the letters A to Z alone, so bytes of other characters must match
 * exactly. None of the functions keeps state between calls.
 */
#include "platform/TextRuntime.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/RunTimeError.h"

double RoundHalfEven(double value) {
    // The default floating-point environment rounds to nearest, ties to even.
    return std::nearbyint(value);
}

namespace {
template <typename T>
T RoundInto(double value) {
    const double rounded = RoundHalfEven(value);
    // The range is checked after rounding: for 16 bits 32767.4 becomes 32767 and passes, while
    // 32767.5 becomes 32768 and throws. The negated test also catches NaN, which fails both
    // comparisons. Casting such values would be undefined behaviour.
    if (!(rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max())) {
        throw RunTimeError(RunTimeError::OVERFLOW_ERROR, "Overflow");
    }
    return static_cast<T>(rounded);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

int32_t ToInt32(double value) { return RoundInto<int32_t>(value); }
int16_t ToInt16(double value) { return RoundInto<int16_t>(value); }

double Val(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    // Only the characters accepted here reach strtod, which would also read hexadecimal, "inf" and
    // "nan". So "0x10" stops at the "x" and gives 0.
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool digits = false;
    while (i < text.size() && IsDigit(text[i])) {
        number += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && IsDigit(text[i])) {
            number += text[i++];
            digits = true;
        }
    }
    // A lone sign or point, such as "-.", is not a number.
    if (!digits) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::string exponent = "e";
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        // The exponent counts only when a digit follows it: "2e3x" gives 2000, but "2e" and "2e+"
        // give 2.
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) exponent += text[j++];
            number += exponent;
        }
    }
    const double result = std::strtod(number.c_str(), nullptr);
    // A number too large for a double, such as "1e999", gives 0 rather than infinity.
    return std::isfinite(result) ? result : 0.0;
}

std::string StrNumber(int64_t value) { return (value >= 0 ? " " : "") + std::to_string(value); }

std::string LCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = LowerAscii(c);
    return result;
}

// Strips blanks only; tabs and line ends stay. A text of nothing but blanks becomes empty.
std::string Trim(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && text[first] == ' ') ++first;
    while (last > first && text[last - 1] == ' ') --last;
    return std::string(text.substr(first, last - first));
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap round for a suffix longer than
    // the text.
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    // An empty separator would be found at the same place for ever, so the text comes back whole.
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // The rest is added even when empty: "a,b," split at "," gives "a", "b" and "", and an empty
    // text gives one empty part.
    parts.emplace_back(text.substr(start));
    return parts;
}
