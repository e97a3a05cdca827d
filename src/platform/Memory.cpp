#include "platform/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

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

}  // namespace platform
