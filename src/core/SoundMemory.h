#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "platform/LargePagePool.h"

// Where every sound's samples and every render's sums live: large pages kept from one render to the next,
// so that a render finds most of its memory already in place.
platform::LargePagePool& SoundPages();

// Long enough to keep the pages while a child paints and plays again, short enough that an idle composer
// soon gives them back.
inline constexpr std::chrono::seconds SOUND_PAGES_QUIET_TIME{30};

// From now on the sound pages' idle blocks go back to the system once no sound has been made or dropped
// for the quiet time, so that a composer left alone holds no more than its song. Called by the thread
// that starts the program; calling it again while they are kept changes nothing.
void KeepSoundPagesTrimmed(std::chrono::steady_clock::duration quiet = SOUND_PAGES_QUIET_TIME);
// Stops giving the idle blocks back: they stay until KeepSoundPagesTrimmed is called anew.
void ResetSoundPageKeeper();

// What a container is given to make an element that is not written at all, for code that writes it later.
struct UnsetSample {};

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

    template <typename U>
    void construct(U*, UnsetSample) noexcept {}
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const SoundAllocator&, const SoundAllocator&) { return true; }
};

// One channel of a sound.
using Samples = std::vector<int16_t, SoundAllocator<int16_t>>;

// A channel of that many samples, none of them written yet, for a caller that writes every one: nothing is
// written twice, and the threads that write the samples are the first to touch their pages.
Samples UnsetSamples(size_t count);
