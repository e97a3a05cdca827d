#include "platform/Profile.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/ProfileFiles.h"
#include "platform/Win1252.h"

namespace platform {
namespace {

// Larger files are not settings files; they read as defaults and are never rewritten.
constexpr uintmax_t MAX_PROFILE_BYTES = 64u * 1024 * 1024;

std::atomic<uint64_t> linesLookedAt{0};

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
    ++linesLookedAt;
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

bool IsBlankByte(char c) { return IsSpace(c) || c == '\r' || c == '\n'; }

constexpr size_t BLOCK_BYTES = 16;

// True when the 16 bytes from at are all blanks and line breaks; the compiler makes a few vector
// instructions of it (wider blocks than the processor's registers it would take apart byte by byte).
bool AllBlank(const char* at) {
    using Block = unsigned char __attribute__((vector_size(BLOCK_BYTES)));
    Block block;
    std::memcpy(&block, at, sizeof block);
    const auto blank = (block == ' ') | (block == '\t') | (block == '\r') | (block == '\n');
    uint64_t words[2];
    static_assert(sizeof blank == sizeof words);
    std::memcpy(words, &blank, sizeof words);
    return (words[0] & words[1]) == ~uint64_t{0};
}

// The start of the next line holding anything but blanks and line breaks, or the end of the bytes. A
// line of blanks is neither a section nor a key and never decides where a key goes, so it is passed over
// without being looked at as a line, 16 bytes at a time: a file of millions of empty lines costs little
// more than reading it.
size_t NextFilledLine(std::string_view bytes, size_t at) {
    const size_t from = at;
    while (bytes.size() - at >= BLOCK_BYTES && AllBlank(bytes.data() + at)) at += BLOCK_BYTES;
    while (at < bytes.size() && IsBlankByte(bytes[at])) ++at;
    if (at == bytes.size()) return at;
    const size_t lastBreak = bytes.substr(from, at - from).rfind('\n');
    return lastBreak == std::string_view::npos ? from : from + lastBreak + 1;
}

bool StartsSection(std::string_view bytes, size_t lineBegin) {
    ++linesLookedAt;
    size_t at = lineBegin;
    while (at < bytes.size() && IsSpace(bytes[at])) ++at;
    return at < bytes.size() && bytes[at] == '[';
}

size_t AfterLine(std::string_view bytes, size_t lineBegin) {
    const size_t newline = bytes.find('\n', lineBegin);
    return newline == std::string_view::npos ? bytes.size() : newline + 1;
}

// What one pass over a file finds for one section and key. Only the lines that decide the answer are
// kept, so a file of any length costs no more than its bytes.
struct Found {
    std::optional<Line> Header;      // the first header of the section
    std::optional<Line> Key;         // the first line of the key within that section
    std::optional<Line> LastFilled;  // the last line of that section that is not blank, header included
    size_t SectionEnd = 0;           // where that section ends: the next header or the end of the file
};

// The first header of the section, or nothing; headers of other sections are only recognised, not read.
std::optional<Line> FindSection(std::string_view bytes, std::string_view section) {
    for (size_t at = NextFilledLine(bytes, 0); at < bytes.size(); at = NextFilledLine(bytes, at)) {
        if (!StartsSection(bytes, at)) {
            at = AfterLine(bytes, at);
            continue;
        }
        const Line line = ParseLine(bytes, at);
        if (SameName(line.Name, section)) return line;
        at = line.End;
    }
    return std::nullopt;
}

// With no key, only the section's extent is looked for. The pass stops at the key when it is found, and
// then LastFilled and SectionEnd are not known.
Found Scan(std::string_view bytes, std::string_view section, std::optional<std::string_view> key) {
    Found found;
    found.Header = FindSection(bytes, section);
    found.SectionEnd = bytes.size();
    if (!found.Header) return found;
    found.LastFilled = found.Header;
    for (size_t at = NextFilledLine(bytes, found.Header->End); at < bytes.size();
         at = NextFilledLine(bytes, at)) {
        const Line line = ParseLine(bytes, at);
        if (line.IsSection) {
            found.SectionEnd = line.Begin;
            break;
        }
        found.LastFilled = line;
        if (key && line.IsKey && SameName(line.Name, *key)) {
            found.Key = line;
            break;
        }
        at = line.End;
    }
    return found;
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

void SetKey(std::string& bytes, const std::string& section, const std::string& key,
            const std::string& value) {
    const std::string keyLine = key + "=" + value;
    const Found found = Scan(bytes, section, key);
    if (!found.Header) {
        if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
        bytes += "[" + section + "]\r\n" + keyLine + "\r\n";
        return;
    }
    if (found.Key) {
        const Line& line = *found.Key;
        bytes.replace(line.Begin, line.End - line.Begin, keyLine + LineBreakOf(bytes, line));
        return;
    }
    // A new key goes after the last non-blank line of its section.
    const Line& after = *found.LastFilled;
    bytes.insert(after.End, after.End == after.TextEnd ? "\r\n" + keyLine : keyLine + "\r\n");
}

void DeleteSection(std::string& bytes, std::string_view section) {
    const Found found = Scan(bytes, section, std::nullopt);
    if (found.Header) bytes.erase(found.Header->Begin, found.SectionEnd - found.Header->Begin);
}

}  // namespace

std::shared_ptr<const std::string> ReadProfileFile(const std::filesystem::path& file) {
    return ProfileFiles::Shared().Read(file, MAX_PROFILE_BYTES);
}

std::string GetProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                             size_t bufferSize, const std::filesystem::path& file) {
    const std::shared_ptr<const std::string> bytes = ReadProfileFile(file);
    if (!bytes) return CutToBuffer(Utf8ToWin1252(defaultValue), bufferSize);
    return ProfileStringIn(*bytes, section, key, defaultValue, bufferSize);
}

std::string ProfileStringIn(std::string_view bytes, std::string_view section, std::string_view key,
                            std::string_view defaultValue, size_t bufferSize) {
    std::optional<std::string> value = ProfileValueIn(bytes, section, key, bufferSize);
    return value ? std::move(*value) : CutToBuffer(Utf8ToWin1252(defaultValue), bufferSize);
}

std::optional<std::string> ProfileValueIn(std::string_view bytes, std::string_view section,
                                          std::string_view key, size_t bufferSize) {
    const Found found = Scan(bytes, OneLine(Utf8ToWin1252(section)), OneLine(Utf8ToWin1252(key)));
    if (!found.Key) return std::nullopt;
    return CutToBuffer(Unquote(found.Key->Value), bufferSize);
}

bool WriteProfileString(std::string_view section, std::optional<std::string_view> key, std::string_view value,
                        const std::filesystem::path& file) {
    std::optional<std::string> bytes = ProfileFiles::Shared().TakeForChange(file, MAX_PROFILE_BYTES);
    if (!bytes) return false;
    const std::string sectionBytes = OneLine(Utf8ToWin1252(section));
    if (key) {
        SetKey(*bytes, sectionBytes, OneLine(Utf8ToWin1252(*key)), OneLine(Utf8ToWin1252(value)));
    } else {
        DeleteSection(*bytes, sectionBytes);
    }
    return ProfileFiles::Shared().Store(file, std::move(*bytes));
}

uint64_t ProfileLinesLookedAt() { return linesLookedAt; }

ProfileWriteBatch::ProfileWriteBatch() { ProfileFiles::Shared().BeginBatch(); }

ProfileWriteBatch::~ProfileWriteBatch() { ProfileFiles::Shared().EndBatch(); }

}  // namespace platform
