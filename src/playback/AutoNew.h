#pragma once

#include <memory>

// A global object made on its first use and made again on the next use after Release.
template <typename T>
class AutoNew {
public:
    T* operator->() { return &Get(); }
    T& Get() {
        if (!object) object = std::make_unique<T>();
        return *object;
    }
    bool Exists() const { return object != nullptr; }
    void Release() { object.reset(); }

private:
    std::unique_ptr<T> object;
};
