#include "platform/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace platform {
namespace {
// A smaller buffer cannot hold a whole large page, and advising it would only split the heap's mapping.
constexpr size_t LARGE_PAGE_BYTES = size_t{2} << 20;

uintptr_t PageSize() { return static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)); }
}  // namespace

void AdviseLargePages(void* start, size_t bytes) {
    if (bytes < LARGE_PAGE_BYTES) return;
    const uintptr_t page = PageSize();
    const auto begin = reinterpret_cast<uintptr_t>(start);
    const uintptr_t first = (begin + page - 1) / page * page;
    const uintptr_t end = (begin + bytes) / page * page;
    madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

ReservedPages::ReservedPages(size_t bytes) : size(bytes) {
    if (bytes == 0) return;
    start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (start == MAP_FAILED) {
        start = nullptr;
        throw std::bad_alloc();
    }
    AdviseLargePages(start, bytes);
}

ReservedPages::~ReservedPages() {
    if (start != nullptr) munmap(start, size);
}

void ReservedPages::ReleaseBelow(size_t to) {
    // Each release flushes the processor's address caches, which some virtual machines make dear: hand
    // back whole large pages at a time, and the rest at the end.
    const size_t step = to >= size ? PageSize() : LARGE_PAGE_BYTES;
    const size_t end = (to < size ? to : size) / step * step;
    if (start == nullptr || end <= released) return;
    madvise(static_cast<char*>(start) + released, end - released, MADV_DONTNEED);
    released = end;
}

}  // namespace platform
