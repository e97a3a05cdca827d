#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/LargePagePool.h"

// Where every sound's samples and every render's sums live: large pages kept from one render to the next,
// so that a render finds most of its memory already in place.
platform::LargePagePool& SoundPages();

// From now on the sound pages' idle blocks go back to the system once no sound has been made or dropped
// for a while, so that a composer left alone holds no more than its song. Calling it again changes nothing.
void KeepSoundPagesTrimmed();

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
