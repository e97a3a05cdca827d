#pragma once

#include <csignal>

// Has SIGCHLD ignored, as a parent that ignores it passes it on, for as long as it lives; then puts back
// what was there.
class ChildEndsIgnored {
public:
    ChildEndsIgnored() : before(std::signal(SIGCHLD, SIG_IGN)) {}
    ~ChildEndsIgnored() { std::signal(SIGCHLD, before); }
    ChildEndsIgnored(const ChildEndsIgnored&) = delete;
    ChildEndsIgnored& operator=(const ChildEndsIgnored&) = delete;

private:
    using Handler = void (*)(int);
    Handler before;
};
