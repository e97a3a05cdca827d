#pragma once

#include <string>
#include <vector>

namespace services {

// The titles of message boxes besides the program's own.
enum class FixedTitle {
    GenerateSineError,
    WaveFileLoadError,
    WritingWaveError,
    WavFileWriteError,
    ErrorLoadingFile,
    ErrorOpeningFile,
    PlayFailed,
    Count
};
// Titles of a few words with a name after them: a file, or the product being uninstalled.
enum class NamingTitle { ErrorLoading, FailedLoading, Uninstall, Count };

// The title of a message box. A title is made only from the lists above, never from loose text, so
// EveryMsgTitle gives each title the programs can show to the check that a title bar holds it whole.
class MsgTitle {
public:
    // The program's own title.
    MsgTitle() = default;
    // Implicit, so a call names the title alone.
    MsgTitle(FixedTitle title);
    MsgTitle(NamingTitle words, const std::string& name);
    // The title whose text this is, and the program's own for a text that is none: for a title that
    // reaches a message as text, as a sound back-end gives its.
    static MsgTitle Known(const std::string& text);

    // Empty for the program's own title, as the dialogs take it.
    const std::string& Text() const { return text; }
    bool operator==(const MsgTitle&) const = default;

private:
    std::string text;
};

// Every title a message box can have: the program's own, each fixed one, and each naming one with each
// of the names given for what it names.
std::vector<MsgTitle> EveryMsgTitle(const std::vector<std::string>& files,
                                    const std::vector<std::string>& products);

}  // namespace services
