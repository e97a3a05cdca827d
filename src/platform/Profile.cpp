#include "platform/Profile.h"

#include <cstdint>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Win1252.h"

namespace platform {
namespace {

// Larger files are not settings files; they read as defaults and are never rewritten.
constexpr uintmax_t MAX_PROFILE_BYTES = 64u * 1024 * 1024;

struct Line {
    size_t Begin = 0;    // first byte of the line
    size_t TextEnd = 0;  // end of the text, before the line break
    size_t End = 0;      // after the line break
    bool IsSection = false;
    bool IsKey = false;
    std::string_view Name;   // section name or key, trimmed
    std::string_view Value;  // trimmed value of a key line
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && (IsSpace(text.back()) || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Folds ASCII and the Latin letters of Windows-1252 so that names match without regard to case.
unsigned char Fold(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
    if (c == 0x9F) return 0xFF;
    return c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

Line ParseLine(std::string_view bytes, size_t begin) {
    Line line;
    line.Begin = begin;
    size_t newline = bytes.find('\n', begin);
    line.End = newline == std::string_view::npos ? bytes.size() : newline + 1;
    line.TextEnd = newline == std::string_view::npos ? bytes.size() : newline;
    if (line.TextEnd > begin && bytes[line.TextEnd - 1] == '\r') --line.TextEnd;
    const std::string_view text = TrimBlanks(bytes.substr(begin, line.TextEnd - begin));
    if (!text.empty() && text.front() == '[') {
        line.IsSection = true;
        const size_t close = text.find(']');
        line.Name =
            TrimBlanks(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    } else if (const size_t equals = text.find('='); equals != std::string_view::npos) {
        line.IsKey = true;
        line.Name = TrimBlanks(text.substr(0, equals));
        line.Value = TrimBlanks(text.substr(equals + 1));
    }
    return line;
}

std::vector<Line> ParseLines(std::string_view bytes) {
    std::vector<Line> lines;
    for (size_t at = 0; at < bytes.size();) {
        lines.push_back(ParseLine(bytes, at));
        at = lines.back().End;
    }
    return lines;
}

// Index of the first header of the section, or lines.size().
size_t FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].IsSection && SameName(lines[i].Name, section)) return i;
    }
    return lines.size();
}

// Index of the next section header after the header at index header.
size_t SectionEnd(const std::vector<Line>& lines, size_t header) {
    size_t i = header + 1;
    while (i < lines.size() && !lines[i].IsSection) ++i;
    return i;
}

size_t FindKey(const std::vector<Line>& lines, size_t header, std::string_view key) {
    const size_t end = SectionEnd(lines, header);
    for (size_t i = header + 1; i < end; ++i) {
        if (lines[i].IsKey && SameName(lines[i].Name, key)) return i;
    }
    return lines.size();
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// A line break inside a name or value would end its line early and start a line of its own (a new key
// or section), so each one is written as a blank.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return line;
}

std::string CutToBuffer(std::string_view bytes, size_t bufferSize) {
    const size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    return Win1252ToUtf8(bytes.substr(0, limit));
}

std::string LineBreakOf(std::string_view bytes, const Line& line) {
    return std::string(bytes.substr(line.TextEnd, line.End - line.TextEnd));
}

std::string SetKey(std::string_view bytes, const std::vector<Line>& lines, const std::string& section,
                   const std::string& key, const std::string& value) {
    const std::string keyLine = key + "=" + value;
    const size_t header = FindSection(lines, section);
    std::string out(bytes);
    if (header == lines.size()) {
        if (!out.empty() && out.back() != '\n') out += "\r\n";
        return out + "[" + section + "]\r\n" + keyLine + "\r\n";
    }
    const size_t found = FindKey(lines, header, key);
    if (found != lines.size()) {
        const Line& line = lines[found];
        std::string lineBreak = LineBreakOf(bytes, line);
        return out.replace(line.Begin, line.End - line.Begin, keyLine + lineBreak);
    }
    // A new key goes after the last non-blank line of its section.
    size_t last = header;
    for (size_t i = header + 1; i < SectionEnd(lines, header); ++i) {
        if (!TrimBlanks(bytes.substr(lines[i].Begin, lines[i].TextEnd - lines[i].Begin)).empty()) last = i;
    }
    const Line& after = lines[last];
    if (after.End == after.TextEnd) return out.insert(after.End, "\r\n" + keyLine);
    return out.insert(after.End, keyLine + "\r\n");
}

std::string DeleteSection(std::string_view bytes, const std::vector<Line>& lines, std::string_view section) {
    const size_t header = FindSection(lines, section);
    std::string out(bytes);
    if (header == lines.size()) return out;
    const size_t end = SectionEnd(lines, header);
    const size_t endByte = end == lines.size() ? bytes.size() : lines[end].Begin;
    return out.erase(lines[header].Begin, endByte - lines[header].Begin);
}

}  // namespace

std::string GetProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                             size_t bufferSize, const std::filesystem::path& file) {
    const std::optional<std::string> bytes = ReadWholeFile(file, MAX_PROFILE_BYTES);
    if (!bytes) return CutToBuffer(Utf8ToWin1252(defaultValue), bufferSize);
    return ProfileStringIn(*bytes, section, key, defaultValue, bufferSize);
}

std::string ProfileStringIn(std::string_view bytes, std::string_view section, std::string_view key,
                            std::string_view defaultValue, size_t bufferSize) {
    const std::string fallback = CutToBuffer(Utf8ToWin1252(defaultValue), bufferSize);
    const std::vector<Line> lines = ParseLines(bytes);
    const size_t header = FindSection(lines, OneLine(Utf8ToWin1252(section)));
    if (header == lines.size()) return fallback;
    const size_t found = FindKey(lines, header, OneLine(Utf8ToWin1252(key)));
    if (found == lines.size()) return fallback;
    return CutToBuffer(Unquote(lines[found].Value), bufferSize);
}

bool WriteProfileString(std::string_view section, std::optional<std::string_view> key, std::string_view value,
                        const std::filesystem::path& file) {
    std::error_code error;
    std::string bytes;
    if (std::filesystem::exists(file, error)) {
        std::optional<std::string> existing = ReadWholeFile(file, MAX_PROFILE_BYTES);
        if (!existing) return false;
        bytes = std::move(*existing);
    }
    const std::vector<Line> lines = ParseLines(bytes);
    const std::string sectionBytes = OneLine(Utf8ToWin1252(section));
    std::string updated;
    if (key) {
        updated =
            SetKey(bytes, lines, sectionBytes, OneLine(Utf8ToWin1252(*key)), OneLine(Utf8ToWin1252(value)));
    } else {
        updated = DeleteSection(bytes, lines, sectionBytes);
    }
    return WriteFileAtomically(file, updated);
}

}  // namespace platform
