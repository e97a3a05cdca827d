#pragma once

#include <string>

// How the C library's heap serves a program that makes tens of megabytes of sound at a time.
namespace platform {

// The C library's tunables text with large pages for its heaps added, or the text unchanged when it
// already says whether to use them. Null stands for a variable that is not set.
std::string TunablesWithLargePages(const char* current);

// Keeps large blocks on the heap, where memory freed by one sound is used again by the next instead of
// going back to the system and being cleared again, and backs the heap with large pages: a first write
// to each small page costs a fault, which is dear under some virtual machines, and a render writes tens
// of thousands of them. The large-page setting is read only when a program starts, so the first call
// starts the program again (same process, same arguments, the variable added) and returns in that copy,
// which finds the caller's environment as it was. It returns at once where the setting cannot help or
// was already given. Call it first in main, before any thread starts.
void TuneHeapForSound(char** argv);

}  // namespace platform
