#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <vector>

#include "platform/LargePagePool.h"

namespace {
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

    bool refuseMap = false;
    bool refuseAdvise = false;
    int maps = 0;
    size_t mapped = 0;
    size_t advised = 0;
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
        std::memset(start, 1, c.block);
        pool.deallocate(start, c.bytes);
        EXPECT_EQ(pages.mapped, 0u) << c.bytes;
    }
}

TEST(LargePagePool, SmallOrOverAlignedRequestsComeFromUpstream) {
    CountedPages pages;
    CountedHeap heap;
    platform::LargePagePool pool(64 * MB, pages, &heap);
    void* small = pool.allocate(MB - 1);
    void* overAligned = pool.allocate(LARGE, 2 * LARGE);
    EXPECT_EQ(heap.lent, MB - 1 + LARGE);
    EXPECT_EQ(pages.maps, 0);
    pool.deallocate(small, MB - 1);
    pool.deallocate(overAligned, LARGE, 2 * LARGE);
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
    // Each request takes the smallest idle block that holds it, as it was left.
    auto* again = static_cast<char*>(pool.allocate(2 * MB + 1));
    EXPECT_EQ(again, small);
    EXPECT_EQ(again[0], 5);
    EXPECT_EQ(pool.allocate(5 * MB), large);
    EXPECT_EQ(pages.maps, 2);
    EXPECT_EQ(pool.IdleBytes(), 0u);
    // None fits: a new block.
    void* fresh = pool.allocate(9 * MB);
    EXPECT_NE(fresh, large);
    EXPECT_EQ(pages.maps, 3);
    pool.deallocate(fresh, 9 * MB);
    pool.deallocate(again, 2 * MB + 1);
    pool.deallocate(large, 5 * MB);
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

TEST(LargePagePool, ServesWhereTheSystemRefusesLargePagesOrMappings) {
    struct Case {
        bool refuseMap;
        bool refuseAdvise;
        size_t pooled;
    };
    for (const Case& c : {Case{true, false, 0}, Case{false, true, 4 * MB}, Case{true, true, 0}}) {
        CountedPages pages;
        pages.refuseMap = c.refuseMap;
        pages.refuseAdvise = c.refuseAdvise;
        CountedHeap heap;
        platform::LargePagePool pool(64 * MB, pages, &heap);
        std::pmr::vector<int32_t> sums(MB, 7, &pool);
        EXPECT_EQ(sums[MB - 1], 7);
        EXPECT_EQ(pool.HeldBytes(), c.pooled) << c.refuseMap << c.refuseAdvise;
        EXPECT_EQ(heap.lent, 4 * MB - c.pooled) << c.refuseMap << c.refuseAdvise;
        sums = std::pmr::vector<int32_t>(&pool);
        EXPECT_EQ(heap.lent, 0u);
        EXPECT_EQ(pool.IdleBytes(), c.pooled);
    }
}
