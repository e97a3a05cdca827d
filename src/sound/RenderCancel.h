#pragma once

#include <exception>

// A render the child stopped ends at its next check instead of running to the end. Only renders that
// say what a stop leaves behind can be stopped; a stop asked for while none runs is forgotten.
class RenderCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The render was stopped"; }
};

// While alive, renders on any thread can be stopped with CancelRender. Scopes may nest; the stop lasts
// until the outermost ends.
class CancellableRender {
public:
    CancellableRender();
    ~CancellableRender();
    CancellableRender(const CancellableRender&) = delete;
    CancellableRender& operator=(const CancellableRender&) = delete;
};

// Asks the render that can be stopped, if one runs, to end.
void CancelRender();
// Called between pieces of a long render of some tens of milliseconds each, from any thread: lets the
// window paint (on the thread that shows the busy panel) and throws RenderCancelled when the render was
// asked to end.
void RenderCheckpoint();
