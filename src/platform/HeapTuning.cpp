#include "platform/HeapTuning.h"

#include <malloc.h>

#include <cstdlib>
#include <mutex>

#include "platform/Memory.h"

namespace platform {
namespace {
// Blocks below this come from the heap; a song's channel is larger only past three minutes.
constexpr int MAPPED_FROM_BYTES = 32 << 20;
// The heap grows and shrinks by pieces this large, so that the threads' heaps are not widened page by
// page while sounds are made side by side.
constexpr int HEAP_STEP_BYTES = 4 << 20;
// Above what a render readies, so that it stays ready for the next.
constexpr int KEEP_FREE_BYTES = 128 << 20;
// What a render readies: room for a few minutes of song and its step sounds, in pieces the heap serves
// itself (larger ones would be mapped apart).
constexpr size_t READY_PIECE_BYTES = size_t{30} << 20;
constexpr int READY_PIECES = 3;

void KeepLargeBlocksOnHeap() {
    mallopt(M_MMAP_THRESHOLD, MAPPED_FROM_BYTES);
    mallopt(M_TOP_PAD, HEAP_STEP_BYTES);
    mallopt(M_TRIM_THRESHOLD, KEEP_FREE_BYTES);
}
}  // namespace

void TuneHeapForSound() {
    static std::once_flag tuned;
    std::call_once(tuned, KeepLargeBlocksOnHeap);
    // Taken together they come from the top of the heap, which grows where it must; once advised and
    // given back they stay there, free, for the buffers the render asks for next.
    void* pieces[READY_PIECES];
    for (void*& piece : pieces) {
        piece = std::malloc(READY_PIECE_BYTES);
        if (piece != nullptr) AdviseLargePages(piece, READY_PIECE_BYTES);
    }
    for (void* piece : pieces) std::free(piece);
}

}  // namespace platform
