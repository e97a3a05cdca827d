#pragma once

// The composer as its executable runs it: the process kept lean for machines that limit its address space,
// the render workers, the application with its desktop and sound services, the start-up and the event
// loop. A start that cannot go on ends with a message on standard error (and in a message box once there
// is a window system) and a non-zero status. Returns the exit status.
int RunComposer(int argc, char* argv[]);
