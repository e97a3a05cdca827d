#pragma once

// Sets a flag for as long as it lives and puts it back when the scope ends, however it ends: a handler
// that throws must not leave its re-entry guard set for good.
class ScopeReset {
public:
    explicit ScopeReset(bool& flag) : flag(flag) { flag = true; }
    ~ScopeReset() { flag = false; }
    ScopeReset(const ScopeReset&) = delete;
    ScopeReset& operator=(const ScopeReset&) = delete;

private:
    bool& flag;
};
