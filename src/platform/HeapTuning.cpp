#include "platform/HeapTuning.h"

#include <malloc.h>

namespace platform {
namespace {
// Blocks below this come from the heap; a song's channel is larger only past three minutes.
constexpr int MAPPED_FROM_BYTES = 32 << 20;
// The heap grows and shrinks by pieces this large, so that the threads' heaps are not widened page by
// page while sounds are made side by side.
constexpr int HEAP_STEP_BYTES = 4 << 20;
constexpr int KEEP_FREE_BYTES = 64 << 20;

}  // namespace

void TuneHeapForSound() {
    mallopt(M_MMAP_THRESHOLD, MAPPED_FROM_BYTES);
    mallopt(M_TOP_PAD, HEAP_STEP_BYTES);
    mallopt(M_TRIM_THRESHOLD, KEEP_FREE_BYTES);
}

}  // namespace platform
