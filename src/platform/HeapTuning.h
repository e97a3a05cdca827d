#pragma once

// How the C library's heap serves a program that makes tens of megabytes of sound at a time.
namespace platform {

// Readies the calling thread's heap for a render: large blocks stay on the heap from now on, where memory
// freed by one sound is used again by the next instead of going back to the system and being written for
// the first time again, and the heap holds tens of megabytes of free memory the system is asked to back
// with large pages (a first write to each small page costs a fault, dear under some virtual machines). Only
// address space until a render writes there. Renders call it as they start, not the program as it starts:
// the heap would also keep what the windows free while they are built, megabytes an idle program would
// hold for nothing.
void TuneHeapForSound();

}  // namespace platform
