#pragma once

#include <cstdint>

// What the start-up records about the machine the program is installed on, for support to read in the
// settings file, and where it finds its help.

void RecordInstallInfo();
void RecordMemoryInfo();
// "DirectX-<version>-<revision>" of the sound library, or "ErrorInDetecting" when asking fails.
void RecordDirectXVersion();
// Free bytes for the user on the temporary folder's drive, 0 on failure.
int64_t FreeDiskBytes();
// Binds the help topics beside the executable: "<program folder>/<executable name>.help/".
void BindHelpFile();
