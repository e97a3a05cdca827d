/*
 * Small helpers shared by the program: file names and files, the desktop and help, durations, item
 * pictures and the hint line. They mostly absorb failure and return something usable, such as
 * false, "Error" or the blank picture, so callers need little error handling. The file functions
 * build on FileExists and thus share its idea of what counts as a file.
 */
#include "core/Helpers.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/Startup.h"
#include "platform/PictureFile.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "services/Dialogs.h"
#include "services/Help.h"
#include "services/Shell.h"

namespace {
constexpr uint32_t BLANK_PICTURE_BGR = 0xFAE7E7;
constexpr uint32_t SCRATCH_BACK_RGB = 0xFFFFFF;
constexpr int ITEM_PICTURE_SIZE = 32;

// Empty until SetHintTarget is called; ShowHint tests it, because calling an empty std::function
// throws.
std::function<void(const std::string&)> hintTarget;
}  // namespace

void MakeValidFileName(std::string& name) {
    for (char& c : name) {
        switch (c) {
            case '.':
            case '/':
            case '\\':
            case ':':
            case '*':
            case '?':
            case '"':
            case '<':
            case '>':
                c = '_';
                break;
            default:
                break;
        }
    }
}

bool FileExists(const std::string& path) {
    if (Trim(path).empty()) return false;
    const std::filesystem::path p(path);
    const std::string name = p.filename().string();
    // A path ending in a separator has an empty file name, so it is turned down here before
    // front() is used on it.
    if (name.empty() || name.front() == '.') return false;
    std::error_code error;
    return std::filesystem::is_regular_file(p, error);
}

bool DeleteFileIfPresent(const std::string& path) {
    if (path.empty() || !FileExists(path)) return true;
    std::error_code error;
    std::filesystem::remove(path, error);
    // Success needs both no error and a second look that no longer finds the file.
    return !error && !FileExists(path);
}

void OpenWithShell(const std::string& target) {
    try {
        services::Shell().Open(target);
    } catch (const std::exception& error) {
        services::MsgBox(DescribeError(error));
    }
}

void ShowHelpTopic(int32_t contextId) {
    if (HelpFile.empty()) return;
    services::Help().ShowTopic(HelpFile, contextId);
}

std::string FormatSeconds(float seconds) {
    try {
        // Rounding to hundredths comes before the split into hours, minutes and seconds, so that a
        // carry moves up: 59.999 becomes 60 and gives "01:00", where rounding last would print
        // "60.00".
        const float t = static_cast<float>(RoundHalfEven(static_cast<double>(seconds) * 100.0) / 100.0);
        // Infinity and NaN cannot be turned into whole hours; the throw goes to the catch below
        // and gives "Error".
        if (!std::isfinite(t)) throw RunTimeError(RunTimeError::OVERFLOW_ERROR, "Overflow");
        const float h = std::floor(t / 3600.0f);
        const float rest = t - 3600.0f * h;
        const float m = std::floor(rest / 60.0f);
        const float s = rest - 60.0f * m;
        std::string hours = h >= 1 ? std::to_string(static_cast<long long>(h)) + ":" : "";
        char minutes[32] = "";
        // Minutes also appear as "00:" once there are hours, so 3600 gives "1:00:00" and 3661.5
        // gives "1:01:01.50", while 5 alone gives "05".
        if (h >= 1 || m >= 1) std::snprintf(minutes, sizeof minutes, "%02lld:", static_cast<long long>(m));
        char secs[32];
        std::snprintf(secs, sizeof secs, "%05.2f", static_cast<double>(s));
        std::string secondsPart = secs;
        if (secondsPart.size() >= 3 && secondsPart.compare(secondsPart.size() - 3, 3, ".00") == 0) {
            secondsPart.resize(secondsPart.size() - 3);
        }
        return hours + minutes + secondsPart;
    } catch (const std::exception&) {
        return "Error";
    }
}

Picture BlankPicture() {
    // The colour constant is held in BGR order and has to be converted before it fills the
    // picture.
    return Picture::Filled(ITEM_PICTURE_SIZE, ITEM_PICTURE_SIZE, RgbFromBgr(BLANK_PICTURE_BGR));
}

Picture LoadItemPicture(const std::string& path) {
    if (Trim(path).empty() || !FileExists(path)) return BlankPicture();
    platform::PictureFileReader* reader = platform::PictureReader();
    // Without an installed reader the item still gets a picture, just as for an unreadable file.
    if (reader == nullptr) return BlankPicture();
    const std::optional<Picture> picture = reader->Read(path);
    if (!picture || picture->IsEmpty()) return BlankPicture();
    return PlaceOnSurface(*picture, ITEM_PICTURE_SIZE, ITEM_PICTURE_SIZE, SCRATCH_BACK_RGB);
}

void ShowHint(const std::string& text) {
    if (hintTarget) hintTarget(text);
}

void SetHintTarget(std::function<void(const std::string&)> target) { hintTarget = std::move(target); }
