#pragma once

#include <string>

// Shared by the fuzz target and its seed writer: a scratch program folder with a small beat and star
// library, and a dialog service that answers every message silently.
void PrepareFuzzProgramFolder();
// Where inputs are written for the reader to open.
std::string FuzzSongPath();
