#include "platform/LargePagePool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace platform {
namespace {
size_t RoundUp(size_t bytes, size_t step) { return (bytes + step - 1) / step * step; }

// Memory the pool holds but has not lent is marked for the address checker, so that a sound written past
// its end into free steps is still caught where the heap would have caught it. Mappings are cleared of the
// mark before they go back: the system may hand the addresses to someone else.
void MarkUnused([[maybe_unused]] void* start, [[maybe_unused]] size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(start, bytes);
#endif
}

void ClearMark([[maybe_unused]] void* start, [[maybe_unused]] size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(start, bytes);
#endif
}

// Runs start at one of these offsets inside their first step, in turn.
constexpr size_t COLOUR_BYTES = 64;

bool Shares(size_t bytes, size_t alignment) {
    return bytes >= LargePagePool::SHARED_FROM_BYTES && bytes < LargePagePool::LARGE_PAGE_BYTES / 2 &&
           alignment <= COLOUR_BYTES;
}

size_t StepsFor(size_t bytes) {
    return RoundUp(bytes, LargePagePool::RUN_STEP_BYTES) / LargePagePool::RUN_STEP_BYTES;
}

bool OwnBlocks(size_t bytes, size_t alignment) {
    return bytes >= LargePagePool::LARGE_PAGE_BYTES / 2 && alignment <= LargePagePool::LARGE_PAGE_BYTES;
}

}  // namespace

void* PageSystem::Map(size_t bytes) {
    void* start =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return start == MAP_FAILED ? nullptr : start;
}

void PageSystem::Unmap(void* start, size_t bytes) { munmap(start, bytes); }

bool PageSystem::Advise(void* start, size_t bytes) { return madvise(start, bytes, MADV_HUGEPAGE) == 0; }

std::chrono::steady_clock::time_point PageSystem::Now() { return std::chrono::steady_clock::now(); }

// Words all in use or all free are passed over whole: most are, and runs are sought under the lock.
size_t LargePagePool::SharedPage::FreeRun(size_t count) const {
    size_t length = 0;
    for (size_t w = 0; w < Used.size(); ++w) {
        const uint64_t word = Used[w];
        if (word == ~uint64_t{0}) {
            length = 0;
        } else if (word == 0 && length + 64 < count) {
            length += 64;
        } else {
            for (size_t bit = 0; bit < 64; ++bit) {
                length = (word >> bit & 1) != 0 ? 0 : length + 1;
                if (length == count) return w * 64 + bit + 1 - count;
            }
        }
    }
    return STEPS_PER_PAGE;
}

void LargePagePool::SharedPage::Mark(size_t first, size_t count, bool used) {
    for (size_t step = first; step < first + count;) {
        const size_t bit = step % 64;
        const size_t span = std::min(64 - bit, first + count - step);
        const uint64_t mask = (span == 64 ? ~uint64_t{0} : (uint64_t{1} << span) - 1) << bit;
        Used[step / 64] = used ? Used[step / 64] | mask : Used[step / 64] & ~mask;
        step += span;
    }
    UsedSteps = used ? UsedSteps + count : UsedSteps - count;
}

PageSystem& LargePagePool::SystemPages() {
    // Never destroyed: a pool on it may still be handed memory back while static storage is torn down.
    static auto* pages = new PageSystem;
    return *pages;
}

LargePagePool::LargePagePool(size_t keepBytes, PageSystem& system, std::pmr::memory_resource* upstream)
    : keep(keepBytes), system(system), upstream(upstream), lastUse(system.Now()) {}

LargePagePool::~LargePagePool() {
    // Blocks still lent out belong to buffers that outlive the pool: they stay mapped until the end.
    Trim();
}

size_t LargePagePool::IdleBytes() const {
    const std::lock_guard guard(lock);
    return IdleTotal();
}

size_t LargePagePool::HeldBytes() const {
    size_t bytes = IdleBytes();
    const std::lock_guard guard(lock);
    for (const Block& block : lent) bytes += block.Bytes;
    return bytes + shared.size() * LARGE_PAGE_BYTES;
}

void LargePagePool::Trim() {
    const std::lock_guard guard(lock);
    KeepAtMost(0);
}

// The blocks go back outside the lock: a render that asks for memory meanwhile need not wait for them.
std::chrono::steady_clock::duration LargePagePool::TrimWhenQuiet(std::chrono::steady_clock::duration quiet) {
    std::vector<Block> quietBlocks;
    {
        const std::lock_guard guard(lock);
        const std::chrono::steady_clock::duration waited = system.Now() - lastUse;
        if (waited < quiet) return quiet - waited;
        quietBlocks.swap(idle);
    }
    Unmap(quietBlocks);
    return quiet;
}

void* LargePagePool::do_allocate(size_t bytes, size_t alignment) {
    char* start = nullptr;
    if (Shares(bytes, alignment)) {
        Guard guard(lock);
        lastUse = system.Now();
        start = TakeRun(bytes, guard);
    } else if (OwnBlocks(bytes, alignment)) {
        const size_t whole = RoundUp(bytes, LARGE_PAGE_BYTES);
        Guard guard(lock);
        lastUse = system.Now();
        start = TakeBlock(whole, guard);
        if (start != nullptr) lent.push_back({start, whole});
    }
    if (start == nullptr) return upstream->allocate(bytes, alignment);
    ClearMark(start, bytes);
    return start;
}

void LargePagePool::do_deallocate(void* start, size_t bytes, size_t alignment) {
    {
        const std::lock_guard guard(lock);
        lastUse = system.Now();
        if (Shares(bytes, alignment) && GiveRunBack(static_cast<char*>(start), bytes)) return;
        const auto block =
            std::find_if(lent.begin(), lent.end(), [start](const Block& b) { return b.Start == start; });
        if (block != lent.end()) {
            MarkUnused(block->Start, block->Bytes);
            idle.push_back(*block);
            lent.erase(block);
            KeepAtMost(keep);
            return;
        }
    }
    upstream->deallocate(start, bytes, alignment);
}

// The first free run of steps that holds the bytes in a shared page, in a page of its own when none has
// room; null when the system refuses a page. Sounds mixed side by side are read at the same offsets; were
// they all to start on a step, those reads would compete for the same few sets of the processor's cache.
char* LargePagePool::TakeRun(size_t bytes, Guard& guard) {
    const size_t colour = nextColour;
    nextColour = (nextColour + COLOUR_BYTES) % RUN_STEP_BYTES;
    const size_t count = StepsFor(colour + bytes);
    const std::thread::id self = std::this_thread::get_id();
    for (SharedPage& page : shared) {
        if (page.Owner != self || STEPS_PER_PAGE - page.UsedSteps < count) continue;
        const size_t first = page.FreeRun(count);
        if (first == STEPS_PER_PAGE) continue;
        page.Mark(first, count, true);
        return page.Start + first * RUN_STEP_BYTES + colour;
    }
    char* start = TakeBlock(LARGE_PAGE_BYTES, guard, SHARED_MAP_BYTES);
    if (start == nullptr) return nullptr;
    shared.push_back({start, self, {}});
    shared.back().Mark(0, count, true);
    return start + colour;
}

// False when the run is not in a shared page. A page with no run left becomes an idle block.
bool LargePagePool::GiveRunBack(char* start, size_t bytes) {
    const auto address = reinterpret_cast<uintptr_t>(start);
    char* pageStart = start - address % LARGE_PAGE_BYTES;
    const auto page = std::find_if(shared.begin(), shared.end(),
                                   [pageStart](const SharedPage& p) { return p.Start == pageStart; });
    if (page == shared.end()) return false;
    const size_t colour = address % RUN_STEP_BYTES;
    const size_t count = StepsFor(colour + bytes);
    page->Mark(static_cast<size_t>(start - pageStart) / RUN_STEP_BYTES, count, false);
    MarkUnused(start - colour, count * RUN_STEP_BYTES);
    if (page->UsedSteps == 0) {
        idle.push_back({pageStart, LARGE_PAGE_BYTES});
        shared.erase(page);
        KeepAtMost(keep);
    }
    return true;
}

// Whole large pages, from an idle block or freshly mapped; null when the system refuses. Fresh memory
// comes at least `least` bytes at a time, what is left over idle and untouched until it is asked for.
char* LargePagePool::TakeBlock(size_t bytes, Guard& guard, size_t least) {
    char* start = TakeIdle(bytes);
    if (start != nullptr) return start;
    const size_t mapped = std::max(bytes, least);
    start = MapUnlocked(mapped, guard);
    if (start == nullptr && mapped > bytes) return MapUnlocked(bytes, guard);
    if (start != nullptr && mapped > bytes) idle.push_back({start + bytes, mapped - bytes});
    return start;
}

// The system may keep a mapping waiting while it serves faults elsewhere in the program: other threads go
// on taking and giving back memory meanwhile.
char* LargePagePool::MapUnlocked(size_t bytes, Guard& guard) {
    guard.unlock();
    char* start = MapAligned(bytes);
    guard.lock();
    return start;
}

// The front of the smallest idle block that holds the bytes; the rest of that block stays idle. Null when
// none holds them.
char* LargePagePool::TakeIdle(size_t bytes) {
    auto best = idle.end();
    for (auto block = idle.begin(); block != idle.end(); ++block) {
        if (block->Bytes >= bytes && (best == idle.end() || block->Bytes < best->Bytes)) best = block;
    }
    if (best == idle.end()) return nullptr;
    char* start = best->Start;
    best->Start += bytes;
    best->Bytes -= bytes;
    if (best->Bytes == 0) idle.erase(best);
    return start;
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
    MarkUnused(start, bytes);
    return start;
}

size_t LargePagePool::IdleTotal() const {
    size_t bytes = 0;
    for (const Block& block : idle) bytes += block.Bytes;
    return bytes;
}

// The most recently idle blocks are the likeliest to be asked for again: the oldest go first.
void LargePagePool::KeepAtMost(size_t bytes) {
    size_t held = IdleTotal();
    auto next = idle.begin();
    while (next != idle.end() && held > bytes) held -= (next++)->Bytes;
    Unmap({idle.begin(), next});
    idle.erase(idle.begin(), next);
}

void LargePagePool::Unmap(const std::vector<Block>& blocks) {
    for (const Block& block : blocks) {
        ClearMark(block.Start, block.Bytes);
        system.Unmap(block.Start, block.Bytes);
    }
}

}  // namespace platform
