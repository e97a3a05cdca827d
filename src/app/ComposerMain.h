#pragma once

#include <functional>
#include <memory>
#include <string>

class MainFrm;

// Start-up of the composer: folders, diagnostics, a new song and the main window, shown and drawn, the
// first-run unpacking (with the window's busy panel up) and the library folders, the sound output and the
// sample song. The sound output opens as soon as the sound system knows whether there is one, which may be
// after the return. Returns the main window, which then drives the program, or nullptr when start-up had
// to end the program (after telling the user why, on standard error too).
std::unique_ptr<MainFrm> Main();

// Tells why the start ends: on standard error, and in a message box when there is room to show one.
void EndStart(const std::string& message) noexcept;

// Reads a song file into CurrentSong; false when the file could not be read.
using SongLoader = std::function<bool(const std::string& path)>;

// Opens the sample song "Beautiful Song" from the song library when its file is there.
void LoadSampleSong(MainFrm& window, const SongLoader& loadSong);
