#pragma once

// How the C library's heap serves a program that makes tens of megabytes of sound at a time.
namespace platform {

// Keeps large blocks on the heap, where memory freed by one sound is used again by the next instead of
// going back to the system and being written for the first time again. Call it first in main, before any
// thread starts.
void TuneHeapForSound();

}  // namespace platform
