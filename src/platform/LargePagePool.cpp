#include "platform/LargePagePool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {
size_t RoundUp(size_t bytes, size_t step) { return (bytes + step - 1) / step * step; }
}  // namespace

void* PageSystem::Map(size_t bytes) {
    void* start =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return start == MAP_FAILED ? nullptr : start;
}

void PageSystem::Unmap(void* start, size_t bytes) { munmap(start, bytes); }

bool PageSystem::Advise(void* start, size_t bytes) { return madvise(start, bytes, MADV_HUGEPAGE) == 0; }

PageSystem& LargePagePool::SystemPages() {
    static PageSystem pages;
    return pages;
}

LargePagePool::LargePagePool(size_t keepBytes, PageSystem& system, std::pmr::memory_resource* upstream)
    : keep(keepBytes), system(system), upstream(upstream) {}

LargePagePool::~LargePagePool() {
    // Blocks still lent out belong to buffers that outlive the pool: they stay mapped until the end.
    Trim();
}

size_t LargePagePool::IdleBytes() const {
    const std::lock_guard guard(lock);
    size_t bytes = 0;
    for (const Block& block : idle) bytes += block.Bytes;
    return bytes;
}

size_t LargePagePool::HeldBytes() const {
    size_t bytes = IdleBytes();
    const std::lock_guard guard(lock);
    for (const Block& block : lent) bytes += block.Bytes;
    return bytes;
}

void LargePagePool::Trim() {
    const std::lock_guard guard(lock);
    KeepAtMost(0);
}

bool LargePagePool::Pooled(size_t bytes, size_t alignment) const {
    return bytes >= LARGE_PAGE_BYTES / 2 && alignment <= LARGE_PAGE_BYTES;
}

void* LargePagePool::do_allocate(size_t bytes, size_t alignment) {
    if (Pooled(bytes, alignment)) {
        const size_t whole = RoundUp(bytes, LARGE_PAGE_BYTES);
        const std::lock_guard guard(lock);
        char* start = TakeIdle(whole);
        if (start == nullptr) start = MapAligned(whole);
        if (start != nullptr) return start;
    }
    return upstream->allocate(bytes, alignment);
}

void LargePagePool::do_deallocate(void* start, size_t bytes, size_t alignment) {
    {
        const std::lock_guard guard(lock);
        const auto block =
            std::find_if(lent.begin(), lent.end(), [start](const Block& b) { return b.Start == start; });
        if (block != lent.end()) {
            idle.push_back(*block);
            lent.erase(block);
            KeepAtMost(keep);
            return;
        }
    }
    upstream->deallocate(start, bytes, alignment);
}

// The smallest idle block that holds the bytes, lent out whole; null when none does.
char* LargePagePool::TakeIdle(size_t bytes) {
    auto best = idle.end();
    for (auto block = idle.begin(); block != idle.end(); ++block) {
        if (block->Bytes >= bytes && (best == idle.end() || block->Bytes < best->Bytes)) best = block;
    }
    if (best == idle.end()) return nullptr;
    lent.push_back(*best);
    idle.erase(best);
    return lent.back().Start;
}

// The system places a mapping on any small page: map one large page more and give back the ends.
char* LargePagePool::MapAligned(size_t bytes) {
    auto* raw = static_cast<char*>(system.Map(bytes + LARGE_PAGE_BYTES));
    if (raw == nullptr) return nullptr;
    const auto address = reinterpret_cast<uintptr_t>(raw);
    char* start = raw + (RoundUp(address, LARGE_PAGE_BYTES) - address);
    if (start > raw) system.Unmap(raw, static_cast<size_t>(start - raw));
    const size_t tail = LARGE_PAGE_BYTES - static_cast<size_t>(start - raw);
    if (tail > 0) system.Unmap(start + bytes, tail);
    // Without large pages the block still serves, a small page at a time.
    system.Advise(start, bytes);
    lent.push_back({start, bytes});
    return start;
}

// The most recently idle blocks are the likeliest to be asked for again: the oldest go first.
void LargePagePool::KeepAtMost(size_t bytes) {
    size_t held = 0;
    for (const Block& block : idle) held += block.Bytes;
    auto next = idle.begin();
    for (; next != idle.end() && held > bytes; ++next) {
        system.Unmap(next->Start, next->Bytes);
        held -= next->Bytes;
    }
    idle.erase(idle.begin(), next);
}

}  // namespace platform
