#include "core/SoundMemory.h"

#include <chrono>
#include <iterator>

#include "platform/IdlePageKeeper.h"

namespace {
// What stays mapped between renders: the sums and channels of a few minutes of stereo song and the step
// sounds made for it. Beyond that, blocks go back to the system as soon as they are free.
constexpr size_t KEEP_BYTES = size_t{128} << 20;
// Long enough to keep the pages while a child paints and plays again, short enough that an idle composer
// soon gives them back.
constexpr std::chrono::seconds QUIET_TIME{30};

// Positions in a row of unset samples, just enough of an iterator for a container to count and make them.
class UnsetPosition {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = UnsetSample;
    using difference_type = std::ptrdiff_t;
    using pointer = const UnsetSample*;
    using reference = UnsetSample;

    explicit UnsetPosition(difference_type at) : at(at) {}
    UnsetSample operator*() const { return {}; }
    UnsetPosition& operator++() {
        ++at;
        return *this;
    }
    difference_type operator-(const UnsetPosition& other) const { return at - other.at; }
    bool operator==(const UnsetPosition& other) const = default;

private:
    difference_type at;
};
}  // namespace

platform::LargePagePool& SoundPages() {
    // Never destroyed: sounds held in static storage give their memory back after it would be gone.
    static auto* pages = new platform::LargePagePool(KEEP_BYTES);
    return *pages;
}

void KeepSoundPagesTrimmed() { static const platform::IdlePageKeeper keeper(SoundPages(), QUIET_TIME); }

Samples UnsetSamples(size_t count) {
    return Samples(UnsetPosition(0), UnsetPosition(static_cast<std::ptrdiff_t>(count)));
}
