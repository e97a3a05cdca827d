#pragma once

#include <string>

inline constexpr const char* NO_MEMORY_TO_START = "There is not enough memory to start the program";

// Why the composer cannot start in full under the limits the system sets on it (address space, data,
// threads, open files), or nothing when it can: asked before the window system starts, against what the
// start, the sound output, the sample song and playing it take beyond that. Read from the platform's
// sources, so tests may fake them.
std::string StartShortfall();

// Whether a message box can still be shown: it needs memory and a thread of its own, and without them
// it would end the program or wait for ever instead.
bool RoomForMessageBox() noexcept;
