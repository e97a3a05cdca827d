#pragma once

// Shared by the fuzz target and its seed writer: a scratch program folder with a small beat and star
// library, and a dialog service that answers every message silently.
void PrepareFuzzProgramFolder();
