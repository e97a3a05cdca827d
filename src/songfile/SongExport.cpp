/*
 * Asks for a file name, renders the current song and writes the sound to that file. The folder
 * that RememberFolder stores is where SaveRequest opens the dialog next time. RenderSong must run
 * before SaveWaveFile, which is handed CurrentSong.SongWave. Every way out clears the hint.
 */
#include "songfile/SongExport.h"

#include "core/Helpers.h"
#include "core/Settings.h"
#include "core/SongModel.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "services/Dialogs.h"
#include "sound/SongRender.h"
#include "sound/WaveFile.h"

namespace {

constexpr const char* FOLDER_KEY = "WavFileSelPath";
constexpr const char* WAVE_EXTENSION = ".wav";

services::FileDialogRequest SaveRequest() {
    services::FileDialogRequest request;
    request.Save = true;
    request.Title = "Please select a .wav file to save";
    request.InitDir = ReadSetting("", FOLDER_KEY, "");
    request.DefaultExt = "wav";
    request.Filter = "Wave files(*.wav)|*.wav|All files|*.*";
    request.FilterIndex = 1;
    request.Flags =
        services::FLAG_OVERWRITE_PROMPT | services::FLAG_HIDE_READ_ONLY | services::FLAG_PATH_MUST_EXIST;
    return request;
}

// The folder is remembered only for a path that has one.
void RememberFolder(const std::string& path) {
    const size_t lastSlash = path.rfind('/');
    if (lastSlash == std::string::npos) return;
    // The slash is kept: "/music/a.wav" stores "/music/".
    WriteSetting("", FOLDER_KEY, path.substr(0, lastSlash + 1));
}

}  // namespace

void ExportSongAsWave() {
    try {
        ShowHint("Select wav file name to save the song as audio (.wav) file");
        const services::FileDialogResult chosen = services::Dialogs().FileDialog(SaveRequest());
        if (chosen.Cancelled) {
            ShowHint("");
            return;
        }
        std::string path = chosen.FileName;
        std::string name = chosen.FileTitle;
        // "tune" becomes "tune.wav" and "tune.mp3" becomes "tune.mp3.wav", while "tune.WAV" stays,
        // as case does not count. The name shown in the message changes along with the path.
        if (!EndsWithNoCase(path, WAVE_EXTENSION)) {
            path += WAVE_EXTENSION;
            name += WAVE_EXTENSION;
        }
        // Done before rendering, so the folder is kept even if the export then fails.
        RememberFolder(path);
        ShowHint("Saving the song as audio (.wav) file");
        RenderSong();
        const bool written = SaveWaveFile(CurrentSong.SongWave, path);
        ShowHint("");
        if (written) services::MsgBox("Good\r\nYour song is saved as audio (.wav) file\r\n" + name);
    } catch (const std::exception& error) {
        ShowHint("");
        services::MsgBox(DescribeError(error));
    }
}
