#include "songfile/SongExport.h"

#include "core/Helpers.h"
#include "core/Settings.h"
#include "core/SongModel.h"
#include "platform/Dialogs.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "sound/SongRender.h"
#include "sound/WaveFile.h"

namespace {

constexpr const char* FOLDER_KEY = "WavFileSelPath";
constexpr const char* WAVE_EXTENSION = ".wav";

platform::FileDialogRequest SaveRequest() {
    platform::FileDialogRequest request;
    request.Save = true;
    request.Title = "Please select a .wav file to save";
    request.InitDir = ReadSetting("", FOLDER_KEY, "");
    request.DefaultExt = "wav";
    request.Filter = "Wave files(*.wav)|*.wav|All files|*.*";
    request.FilterIndex = 1;
    request.Flags =
        platform::FLAG_OVERWRITE_PROMPT | platform::FLAG_HIDE_READ_ONLY | platform::FLAG_PATH_MUST_EXIST;
    return request;
}

// The folder is remembered only for a path that has one.
void RememberFolder(const std::string& path) {
    const size_t lastSlash = path.rfind('/');
    if (lastSlash == std::string::npos) return;
    WriteSetting("", FOLDER_KEY, path.substr(0, lastSlash + 1));
}

}  // namespace

void ExportSongAsWave() {
    try {
        ShowHint("Select wav file name to save the song as audio (.wav) file");
        const platform::FileDialogResult chosen = platform::Dialogs().FileDialog(SaveRequest());
        if (chosen.Cancelled) {
            ShowHint("");
            return;
        }
        std::string path = chosen.FileName;
        std::string name = chosen.FileTitle;
        if (!EndsWithNoCase(path, WAVE_EXTENSION)) {
            path += WAVE_EXTENSION;
            name += WAVE_EXTENSION;
        }
        RememberFolder(path);
        ShowHint("Saving the song as audio (.wav) file");
        RenderSong();
        const bool written = SaveWaveFile(CurrentSong.SongWave, path);
        ShowHint("");
        if (written) platform::MsgBox("Good\r\nYour song is saved as audio (.wav) file\r\n" + name);
    } catch (const std::exception& error) {
        ShowHint("");
        platform::MsgBox(DescribeError(error));
    }
}
