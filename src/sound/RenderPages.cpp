#include "sound/RenderPages.h"

namespace {
// What stays mapped between renders: the sums of a few minutes of stereo song. A longer render's blocks
// go back to the system as soon as it ends.
constexpr size_t KEEP_BYTES = size_t{64} << 20;
}  // namespace

platform::LargePagePool& RenderPages() {
    static platform::LargePagePool pages(KEEP_BYTES);
    return pages;
}
