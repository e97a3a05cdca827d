/*
 * Converts between single-byte Windows-1252 text and UTF-8 by way of Unicode code points. Both
 * directions share one table for the bytes 0x80 to 0x9F, indexed when reading and searched when
 * writing, so they cannot drift apart. Outside that range a byte and its code point have the same
 * value.
 */
#include "platform/Win1252.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// Code points of the bytes 0x80..0x9F; the five unassigned bytes map to the C1 controls so that
// every byte survives a round trip.
constexpr std::array<char32_t, 32> HIGH_CONTROLS = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes at most three bytes, enough for code points up to 0xFFFF; the largest in the table is
// 0x2122. For example 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; returns the code point and advances i, or U+FFFD on a broken one.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
    // The caller must pass an i inside the text. At least this one byte is consumed even on
    // failure, so a loop over the text always ends.
    const auto lead = static_cast<uint8_t>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        // A continuation byte without a lead, or a lead of 0xF8 and above, counts as a broken
        // sequence of its own.
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so it is decoded afresh: C3 41 yields
        // U+FFFD and then "A".
        if (i >= text.size() || (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<uint8_t>(text[i++]) & 0x3F);
    }
    return cp;
}

char EncodeWin1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (size_t k = 0; k < HIGH_CONTROLS.size(); ++k) {
        if (HIGH_CONTROLS[k] == cp) return static_cast<char>(0x80 + k);
    }
    // U+FFFD is not in the table either, so broken input ends here too.
    return '?';
}

}  // namespace

std::string Win1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        if (b < 0x80) {
            out += c;
        } else if (b < 0xA0) {
            AppendUtf8(out, HIGH_CONTROLS[b - 0x80]);
        } else {
            AppendUtf8(out, b);
        }
    }
    return out;
}

std::string Utf8ToWin1252(std::string_view text) {
    std::string out;
    // Each decoded sequence takes at least one byte and gives exactly one, so this size is never
    // exceeded.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out += EncodeWin1252(DecodeUtf8(text, i));
    return out;
}

}  // namespace platform
