#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory_resource>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/IdlePageKeeper.h"
#include "platform/LargePagePool.h"

namespace {
constexpr size_t KB = size_t{1} << 10;
constexpr size_t MB = size_t{1} << 20;
constexpr size_t LARGE = platform::LargePagePool::LARGE_PAGE_BYTES;

// The real system calls, counted, with refusals on request.
class CountedPages : public platform::PageSystem {
public:
    void* Map(size_t bytes) override {
        ++maps;
        if (refuseMap) return nullptr;
        mapped += bytes;
        return PageSystem::Map(bytes);
    }
    void Unmap(void* start, size_t bytes) override {
        mapped -= bytes;
        PageSystem::Unmap(start, bytes);
    }
    bool Advise(void* start, size_t bytes) override {
        advised += bytes;
        return !refuseAdvise && PageSystem::Advise(start, bytes);
    }
    std::chrono::steady_clock::time_point Now() override { return now; }

    std::chrono::steady_clock::time_point now;
    bool refuseMap = false;
    bool refuseAdvise = false;
    int maps = 0;
    size_t mapped = 0;
    size_t advised = 0;
};

// The real system calls; once held, mappings wait until the test lets them go on.
class HeldPages : public CountedPages {
public:
    void* Map(size_t bytes) override {
        {
            std::unique_lock guard(lock);
            waiting = held;
            changed.notify_all();
            changed.wait(guard, [this] { return !held; });
        }
        return CountedPages::Map(bytes);
    }
    void Hold() {
        const std::lock_guard guard(lock);
        held = true;
    }
    bool WaitForMapping(std::chrono::seconds deadline) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, deadline, [this] { return waiting; });
    }
    void Release() {
        const std::lock_guard guard(lock);
        held = false;
        changed.notify_all();
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    bool held = false;
    bool waiting = false;
};

// The heap, counted.
class CountedHeap : public std::pmr::memory_resource {
public:
    size_t lent = 0;

private:
    void* do_allocate(size_t bytes, size_t alignment) override {
        lent += bytes;
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* start, size_t bytes, size_t alignment) override {
        lent -= bytes;
        std::pmr::new_delete_resource()->deallocate(start, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

bool Aligned(const void* start) { return reinterpret_cast<uintptr_t>(start) % LARGE == 0; }

}  // namespace

TEST(LargePagePool, LargeRequestsGetWholeAlignedAdvisedLargePages) {
    struct Case {
        size_t bytes;
        size_t block;
    };
    for (const Case& c :
         {Case{MB, LARGE}, Case{LARGE, LARGE}, Case{LARGE + 1, 2 * LARGE}, Case{5 * MB, 3 * LARGE}}) {
        CountedPages pages;
        CountedHeap heap;
        platform::LargePagePool pool(0, pages, &heap);
        void* start = pool.allocate(c.bytes);
        EXPECT_TRUE(Aligned(start)) << c.bytes;
        EXPECT_EQ(pool.HeldBytes(), c.block) << c.bytes;
        // The ends mapped only to find an aligned start went back to the system.
        EXPECT_EQ(pages.mapped, c.block) << c.bytes;
        EXPECT_EQ(pages.advised, c.block) << c.bytes;
        EXPECT_EQ(heap.lent, 0u) << c.bytes;
        std::memset(start, 1, c.bytes);
        pool.deallocate(start, c.bytes);
        EXPECT_EQ(pages.mapped, 0u) << c.bytes;
    }
}

TEST(LargePagePool, TinyOrOverAlignedRequestsComeFromUpstream) {
    CountedPages pages;
    CountedHeap heap;
    platform::LargePagePool pool(64 * MB, pages, &heap);
    const size_t tiny = platform::LargePagePool::SHARED_FROM_BYTES - 1;
    void* small = pool.allocate(tiny);
    void* overAligned = pool.allocate(LARGE, 2 * LARGE);
    void* overAlignedRun = pool.allocate(64 * KB, 128);
    EXPECT_EQ(heap.lent, tiny + LARGE + 64 * KB);
    EXPECT_EQ(pages.maps, 0);
    pool.deallocate(small, tiny);
    pool.deallocate(overAligned, LARGE, 2 * LARGE);
    pool.deallocate(overAlignedRun, 64 * KB, 128);
    EXPECT_EQ(heap.lent, 0u);
    EXPECT_EQ(pool.HeldBytes(), 0u);
}

TEST(LargePagePool, GivenBackBlocksServeLaterRequestsWithTheirPagesInPlace) {
    CountedPages pages;
    platform::LargePagePool pool(64 * MB, pages);
    auto* small = static_cast<char*>(pool.allocate(3 * MB));
    auto* large = static_cast<char*>(pool.allocate(7 * MB));
    small[0] = 5;
    pool.deallocate(small, 3 * MB);
    pool.deallocate(large, 7 * MB);
    EXPECT_EQ(pool.IdleBytes(), 12 * MB);
    // Each request takes the front of the smallest idle block that holds it, as it was left.
    auto* again = static_cast<char*>(pool.allocate(2 * MB + 1));
    EXPECT_EQ(again, small);
    EXPECT_EQ(again[0], 5);
    EXPECT_EQ(pool.allocate(5 * MB), large);
    EXPECT_EQ(pages.maps, 2);
    // The rest of that block stays idle and serves the next request that fits.
    EXPECT_EQ(pool.IdleBytes(), LARGE);
    EXPECT_EQ(pool.allocate(MB), large + 3 * LARGE);
    EXPECT_EQ(pool.IdleBytes(), 0u);
    // None fits: a new block.
    void* fresh = pool.allocate(9 * MB);
    EXPECT_NE(fresh, large);
    EXPECT_EQ(pages.maps, 3);
    pool.deallocate(fresh, 9 * MB);
    pool.deallocate(again, 2 * MB + 1);
    pool.deallocate(large, 5 * MB);
    pool.deallocate(large + 3 * LARGE, MB);
    EXPECT_EQ(pool.IdleBytes(), 22 * MB);
}

// Sound-sized requests: runs inside shared large pages.
TEST(LargePagePool, SoundSizedRequestsShareLargePagesWithoutOverlapping) {
    CountedPages pages;
    CountedHeap heap;
    platform::LargePagePool pool(64 * MB, pages, &heap);
    constexpr size_t BYTES = 44 * KB + 3;
    std::vector<char*> runs;
    for (int i = 0; i < 40; ++i) {
        runs.push_back(static_cast<char*>(pool.allocate(BYTES)));
        std::memset(runs.back(), i + 1, BYTES);
    }
    EXPECT_EQ(heap.lent, 0u);
    EXPECT_EQ(pages.maps, 1);
    EXPECT_EQ(pool.HeldBytes() - pool.IdleBytes(), LARGE);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(runs[i][0], i + 1) << i;
        EXPECT_EQ(runs[i][BYTES - 1], i + 1) << i;
    }
    // Starts differ inside their first small page, so that sounds read side by side use different cache
    // sets.
    std::vector<size_t> offsets;
    for (char* run : runs) offsets.push_back(reinterpret_cast<uintptr_t>(run) % (4 * KB));
    std::sort(offsets.begin(), offsets.end());
    EXPECT_EQ(std::unique(offsets.begin(), offsets.end()) - offsets.begin(), 40);
    // A freed run is used again; nothing new is mapped while the page has room.
    pool.deallocate(runs[7], BYTES);
    runs[7] = static_cast<char*>(pool.allocate(20 * KB));
    std::memset(runs[7], 99, 20 * KB);
    EXPECT_EQ(runs[6][BYTES - 1], 7);
    EXPECT_EQ(runs[8][0], 9);
    EXPECT_EQ(pages.maps, 1);
    // Past the page's room a second page is shared, from the memory mapped with the first: shared pages
    // are mapped several at a time.
    for (int i = 0; i < 10; ++i) runs.push_back(static_cast<char*>(pool.allocate(BYTES)));
    EXPECT_EQ(pages.maps, 1);
    EXPECT_EQ(pool.HeldBytes() - pool.IdleBytes(), 2 * LARGE);
    EXPECT_EQ(pool.HeldBytes(), platform::LargePagePool::SHARED_MAP_BYTES);
    // A page whose runs all came back is an idle block, kept for later.
    pool.deallocate(runs[7], 20 * KB);
    runs.erase(runs.begin() + 7);
    for (char* run : runs) pool.deallocate(run, BYTES);
    EXPECT_EQ(pool.IdleBytes(), platform::LargePagePool::SHARED_MAP_BYTES);
    EXPECT_EQ(pool.HeldBytes(), platform::LargePagePool::SHARED_MAP_BYTES);
    EXPECT_EQ(pages.mapped, platform::LargePagePool::SHARED_MAP_BYTES);
}

// A thread takes its runs from pages of its own: two threads writing their first sounds into one fresh
// page would wait on each other while the system clears it. A run may go back from any thread.
TEST(LargePagePool, EachThreadFillsSharedPagesOfItsOwn) {
    CountedPages pages;
    platform::LargePagePool pool(64 * MB, pages);
    constexpr size_t BYTES = 44 * KB;
    const auto pageOf = [](void* run) { return reinterpret_cast<uintptr_t>(run) / LARGE; };
    void* first = pool.allocate(BYTES);
    void* other = std::async(std::launch::async, [&pool] { return pool.allocate(BYTES); }).get();
    void* second = pool.allocate(BYTES);
    EXPECT_NE(pageOf(first), pageOf(other));
    EXPECT_EQ(pageOf(first), pageOf(second));
    EXPECT_EQ(pool.HeldBytes() - pool.IdleBytes(), 2 * LARGE);
    for (void* run : {first, other, second}) pool.deallocate(run, BYTES);
    EXPECT_EQ(pool.IdleBytes(), pool.HeldBytes());
}

// Runs of every shared size, given back in a scattered order and taken again: none overlaps another and
// each keeps what was written into it.
TEST(LargePagePool, RunsOfMixedSizesNeverOverlap) {
    CountedPages pages;
    platform::LargePagePool pool(64 * MB, pages);
    struct Run {
        char* start;
        size_t bytes;
        char fill;
    };
    std::vector<Run> live;
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245 + 12345; };
    for (int round = 0; round < 600; ++round) {
        if (!live.empty() && next() % 3 == 0) {
            const size_t gone = next() % live.size();
            pool.deallocate(live[gone].start, live[gone].bytes);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(gone));
            continue;
        }
        const size_t bytes = platform::LargePagePool::SHARED_FROM_BYTES + next() % (LARGE / 2 - 16 * KB);
        const char fill = static_cast<char>(round % 251 + 1);
        auto* start = static_cast<char*>(pool.allocate(bytes));
        std::memset(start, fill, bytes);
        live.push_back({start, bytes, fill});
    }
    std::sort(live.begin(), live.end(), [](const Run& a, const Run& b) { return a.start < b.start; });
    for (size_t i = 0; i < live.size(); ++i) {
        const Run& run = live[i];
        EXPECT_EQ(run.start[0], run.fill) << i;
        EXPECT_EQ(run.start[run.bytes / 2], run.fill) << i;
        EXPECT_EQ(run.start[run.bytes - 1], run.fill) << i;
        if (i + 1 < live.size()) {
            EXPECT_LE(run.start + run.bytes, live[i + 1].start) << i;
        }
    }
    // Fewer pages than runs: the pages are shared.
    EXPECT_LT(static_cast<size_t>(pages.maps), live.size());
    for (const Run& run : live) pool.deallocate(run.start, run.bytes);
    EXPECT_EQ(pool.IdleBytes(), pool.HeldBytes());
}

TEST(LargePagePool, KeepsNoMoreIdleThanAskedAndHandsTheRestBack) {
    CountedPages pages;
    {
        platform::LargePagePool pool(5 * MB, pages);
        void* older = pool.allocate(4 * MB);
        void* newer = pool.allocate(4 * MB);
        pool.deallocate(older, 4 * MB);
        pool.deallocate(newer, 4 * MB);
        // The block given back last stays.
        EXPECT_EQ(pool.IdleBytes(), 4 * MB);
        EXPECT_EQ(pages.mapped, 4 * MB);
        EXPECT_EQ(pool.allocate(MB), newer);
        pool.deallocate(newer, MB);
        pool.Trim();
        EXPECT_EQ(pool.HeldBytes(), 0u);
        EXPECT_EQ(pages.mapped, 0u);
        pool.deallocate(pool.allocate(6 * MB), 6 * MB);
        pool.deallocate(pool.allocate(4 * MB), 4 * MB);
        EXPECT_EQ(pages.mapped, 4 * MB);
    }
    // What a pool still keeps goes back when it ends.
    EXPECT_EQ(pages.mapped, 0u);
}

// Idle blocks exactly filling the amount to keep all stay; one large page over it, the oldest goes.
TEST(LargePagePool, KeepsIdleBlocksUpToExactlyTheAmountAsked) {
    const struct {
        const char* name;
        size_t keep;
        int blocks;
        size_t idle;
    } cases[] = {
        {"exactly at the limit", 2 * LARGE, 2, 2 * LARGE},
        {"one page over", 2 * LARGE, 3, 2 * LARGE},
        {"one byte short of two pages", 2 * LARGE - 1, 2, LARGE},
    };
    for (const auto& c : cases) {
        CountedPages pages;
        platform::LargePagePool pool(c.keep, pages);
        std::vector<void*> blocks;
        for (int b = 0; b < c.blocks; ++b) blocks.push_back(pool.allocate(LARGE));
        for (void* block : blocks) pool.deallocate(block, LARGE);
        EXPECT_EQ(pool.IdleBytes(), c.idle) << c.name;
        EXPECT_EQ(pages.mapped, c.idle) << c.name;
    }
}

TEST(LargePagePool, ServesWhereTheSystemRefusesLargePagesOrMappings) {
    struct Case {
        bool refuseMap;
        bool refuseAdvise;
        size_t pooled;
        size_t onHeap;
    };
    const size_t both = 4 * MB + 64 * KB;
    for (const Case& c : {Case{true, false, 0, both},
                          Case{false, true, 4 * MB + platform::LargePagePool::SHARED_MAP_BYTES, 0},
                          Case{true, true, 0, both}}) {
        CountedPages pages;
        pages.refuseMap = c.refuseMap;
        pages.refuseAdvise = c.refuseAdvise;
        CountedHeap heap;
        platform::LargePagePool pool(64 * MB, pages, &heap);
        std::pmr::vector<int32_t> sums(MB, 7, &pool);
        std::pmr::vector<int16_t> sound(32 * KB, 3, &pool);
        EXPECT_EQ(sums[MB - 1], 7);
        EXPECT_EQ(sound[32 * KB - 1], 3);
        EXPECT_EQ(pool.HeldBytes(), c.pooled) << c.refuseMap << c.refuseAdvise;
        EXPECT_EQ(heap.lent, c.onHeap) << c.refuseMap << c.refuseAdvise;
        sums = std::pmr::vector<int32_t>(&pool);
        sound = std::pmr::vector<int16_t>(&pool);
        EXPECT_EQ(heap.lent, 0u);
        EXPECT_EQ(pool.IdleBytes(), c.pooled);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The address checker sees the pool's free memory as the heap's: a sound written past its end is caught.
TEST(LargePagePoolDeathTest, WritingIntoFreeMemoryIsCaughtByTheAddressChecker) {
    platform::LargePagePool pool(64 * MB);
    for (const size_t bytes : {64 * KB, 3 * MB}) {
        auto* start = static_cast<volatile char*>(pool.allocate(bytes));
        start[bytes - 1] = 1;
        EXPECT_DEATH(start[bytes + 64] = 1, "use-after-poison") << bytes;
        pool.deallocate(const_cast<char*>(start), bytes);
        EXPECT_DEATH(start[0] = 1, "use-after-poison") << bytes;
    }
}
#endif

// Idle blocks go back once the pool has been left alone for the quiet time; any lending or giving back
// starts the wait again, and blocks still lent stay.
TEST(LargePagePool, IdleBlocksGoBackOnlyAfterTheQuietTime) {
    using std::chrono::seconds;
    CountedPages pages;
    platform::LargePagePool pool(64 * MB, pages);
    void* kept = pool.allocate(3 * MB);
    pool.deallocate(pool.allocate(6 * LARGE), 6 * LARGE);
    pages.now += seconds(20);
    EXPECT_EQ(pool.TrimWhenQuiet(seconds(30)), seconds(10));
    EXPECT_EQ(pool.IdleBytes(), 6 * LARGE);
    pool.deallocate(pool.allocate(64 * KB), 64 * KB);
    pages.now += seconds(29);
    EXPECT_EQ(pool.TrimWhenQuiet(seconds(30)), seconds(1));
    EXPECT_EQ(pages.mapped, 6 * LARGE + 2 * LARGE);
    pages.now += seconds(1);
    EXPECT_EQ(pool.TrimWhenQuiet(seconds(30)), seconds(30));
    EXPECT_EQ(pool.IdleBytes(), 0u);
    EXPECT_EQ(pages.mapped, 2 * LARGE);
    std::memset(kept, 1, 3 * MB);
    pool.deallocate(kept, 3 * MB);
    EXPECT_EQ(pool.IdleBytes(), 2 * LARGE);
}

// The keeper's thread hands the idle blocks of a pool left alone back by itself, and ending the keeper
// does not wait out the next quiet time (an hour here: a keeper that slept through it would hang).
TEST(IdlePageKeeper, GivesBackTheIdleBlocksOfAQuietPoolAndEndsAtOnce) {
    using namespace std::chrono_literals;
    CountedPages pages;
    platform::LargePagePool pool(64 * MB, pages);
    void* kept = pool.allocate(LARGE);
    pool.deallocate(pool.allocate(4 * LARGE), 4 * LARGE);
    pages.now += 2h;
    size_t idleWhileKept = 0;
    {
        const platform::IdlePageKeeper keeper(pool, 1h);
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (pool.IdleBytes() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        idleWhileKept = pool.IdleBytes();
    }
    EXPECT_EQ(idleWhileKept, 0u);
    EXPECT_EQ(pages.mapped, LARGE);
    pool.deallocate(kept, LARGE);
}

// A thread that maps a fresh block does not hold up others that take memory the pool already has (a
// pool that mapped under its lock would keep the second thread waiting until the mapping is let go).
TEST(LargePagePool, MemoryAlreadyThereIsLentWhileAnotherThreadMaps) {
    using namespace std::chrono_literals;
    HeldPages pages;
    platform::LargePagePool pool(64 * MB, pages);
    pool.deallocate(pool.allocate(2 * LARGE), 2 * LARGE);
    pages.Hold();
    std::thread mapper([&pool] { pool.deallocate(pool.allocate(4 * LARGE), 4 * LARGE); });
    const bool mapping = pages.WaitForMapping(20s);
    auto fromIdle = std::async(std::launch::async, [&pool] {
        void* block = pool.allocate(LARGE);
        void* run = pool.allocate(64 * KB);
        pool.deallocate(run, 64 * KB);
        pool.deallocate(block, LARGE);
    });
    const bool lent = fromIdle.wait_for(20s) == std::future_status::ready;
    pages.Release();
    mapper.join();
    fromIdle.get();
    EXPECT_TRUE(mapping);
    EXPECT_TRUE(lent);
}
