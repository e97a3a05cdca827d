#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/LargePagePool.h"

// Where every sound's samples and every render's sums live: large pages kept from one render to the next,
// so that a render finds most of its memory already in place.
platform::LargePagePool& SoundPages();

// Lends from SoundPages(). All of them are equal, so containers hand their memory to one another freely.
template <typename T>
class SoundAllocator {
public:
    using value_type = T;

    SoundAllocator() = default;
    template <typename U>
    SoundAllocator(const SoundAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        return static_cast<T*>(SoundPages().allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T* start, size_t count) noexcept {
        SoundPages().deallocate(start, count * sizeof(T), alignof(T));
    }

    friend bool operator==(const SoundAllocator&, const SoundAllocator&) { return true; }
};

// One channel of a sound.
using Samples = std::vector<int16_t, SoundAllocator<int16_t>>;
