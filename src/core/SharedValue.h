#pragma once

#include <memory>
#include <utility>

// A value that copies of it share until one of them is changed: a song of many tracks naming one beat
// holds that beat's sound and picture once. Edit gives the holder a copy of its own first when others
// still share it.
template <typename T>
class SharedValue {
public:
    SharedValue() : value(Empty()) {}
    SharedValue(T made) : value(std::make_shared<T>(std::move(made))) {}  // assigned like a T

    const T& operator*() const { return *value; }
    const T* operator->() const { return value.get(); }
    operator const T&() const { return *value; }  // read wherever a T is read

    T& Edit() {
        if (value.use_count() > 1) value = std::make_shared<T>(*value);
        return *value;
    }

    bool SharesWith(const SharedValue& other) const { return value == other.value; }
    bool operator==(const SharedValue& other) const { return *value == *other.value; }
    bool operator==(const T& other) const { return *value == other; }

private:
    // Default values share one empty value, so a song of many fresh tracks holds no copies of it.
    static const std::shared_ptr<T>& Empty() {
        static const std::shared_ptr<T> empty = std::make_shared<T>();
        return empty;
    }

    std::shared_ptr<T> value;
};
