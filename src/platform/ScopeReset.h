#pragma once

// Sets a flag for as long as it lives and puts it back when the scope ends, however it ends: a handler
// that throws must not leave its re-entry guard set for good. The flag may be a plain bool or an atomic
// one shared with other threads.
template <typename Flag>
class ScopeReset {
public:
    explicit ScopeReset(Flag& flag) : flag(flag) { flag = true; }
    ~ScopeReset() { flag = false; }
    ScopeReset(const ScopeReset&) = delete;
    ScopeReset& operator=(const ScopeReset&) = delete;

private:
    Flag& flag;
};
