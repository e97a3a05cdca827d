#include "core/SoundMemory.h"

#include <iterator>
#include <memory>

#include "platform/IdlePageKeeper.h"

namespace {
// What stays mapped between renders: the sums and channels of a few minutes of stereo song and the step
// sounds made for it. Beyond that, blocks go back to the system as soon as they are free.
constexpr size_t KEEP_BYTES = size_t{128} << 20;
// Ended with the program, after its last sound: the pages themselves are never destroyed.
std::unique_ptr<platform::IdlePageKeeper> keeper;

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

void KeepSoundPagesTrimmed(std::chrono::steady_clock::duration quiet) {
    if (keeper == nullptr) keeper = std::make_unique<platform::IdlePageKeeper>(SoundPages(), quiet);
}

void ResetSoundPageKeeper() { keeper.reset(); }

Samples UnsetSamples(size_t count) {
    return Samples(UnsetPosition(0), UnsetPosition(static_cast<std::ptrdiff_t>(count)));
}
