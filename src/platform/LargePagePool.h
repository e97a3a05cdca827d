#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// The system calls behind the pool, so that a test can stand in a system that refuses them.
class PageSystem {
public:
    virtual ~PageSystem() = default;
    // Fresh zero-filled pages, or null when the system refuses.
    virtual void* Map(size_t bytes);
    virtual void Unmap(void* start, size_t bytes);
    // Asks for large pages behind the range; false when the system refuses.
    virtual bool Advise(void* start, size_t bytes);
    // The clock by which idle blocks are found to have waited long enough.
    virtual std::chrono::steady_clock::time_point Now();
};

// Memory for sounds and the buffers of renders, in blocks of whole large pages aligned to a large page,
// which the system is asked to back with large pages. A first write to a small page costs a fault, dear
// under some virtual machines, and a render writes tens of thousands of them; a block given back is kept
// for the next render, which then finds its pages already there. Idle blocks beyond the amount to keep go
// back to the system at once. A request of half a large page or more gets blocks of its own; a smaller
// one, down to SHARED_FROM_BYTES, a run of steps inside a large page it shares with the other runs its
// thread asked for. Smaller requests, and all requests when the system refuses to map, are served by the
// upstream resource. Safe to use from several threads.
class LargePagePool : public std::pmr::memory_resource {
public:
    static constexpr size_t LARGE_PAGE_BYTES = size_t{2} << 20;
    static constexpr size_t SHARED_FROM_BYTES = size_t{16} << 10;
    static constexpr size_t RUN_STEP_BYTES = size_t{4} << 10;
    // Fresh memory for shared pages is mapped this much at a time. A mapping is a round trip through the
    // system that can hold up the page faults of the program's other threads, and workers making sounds
    // side by side would otherwise map a page each time one of them runs out.
    static constexpr size_t SHARED_MAP_BYTES = 4 * LARGE_PAGE_BYTES;

    // The page system must outlive the pool.
    explicit LargePagePool(size_t keepBytes, PageSystem& system = SystemPages(),
                           std::pmr::memory_resource* upstream = std::pmr::new_delete_resource());
    ~LargePagePool() override;
    LargePagePool(const LargePagePool&) = delete;
    LargePagePool& operator=(const LargePagePool&) = delete;

    // Bytes of the blocks kept for later, and of all blocks the pool holds, shared ones included.
    size_t IdleBytes() const;
    size_t HeldBytes() const;
    // Hands every idle block back to the system.
    void Trim();
    // Hands every idle block back once nothing has been lent or given back for the quiet time, and tells
    // how long to wait before asking again: what is left of the quiet time, or all of it.
    std::chrono::steady_clock::duration TrimWhenQuiet(std::chrono::steady_clock::duration quiet);

    static PageSystem& SystemPages();

private:
    static constexpr size_t STEPS_PER_PAGE = LARGE_PAGE_BYTES / RUN_STEP_BYTES;

    struct Block {
        char* Start;
        size_t Bytes;
    };
    // A large page whose steps are lent out in runs to one thread; a set bit is a step in use. The first
    // write to a large page has the system clear all of it while other writers to the page wait, so
    // threads making sounds side by side each fill pages of their own.
    struct SharedPage {
        char* Start;
        std::thread::id Owner;
        std::array<uint64_t, STEPS_PER_PAGE / 64> Used{};
        size_t UsedSteps = 0;

        // The first of count free steps in a row, or STEPS_PER_PAGE when there is no such row.
        size_t FreeRun(size_t count) const;
        void Mark(size_t first, size_t count, bool used);
    };

    void* do_allocate(size_t bytes, size_t alignment) override;
    void do_deallocate(void* start, size_t bytes, size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    using Guard = std::unique_lock<std::mutex>;

    char* TakeRun(size_t bytes, Guard& guard);
    bool GiveRunBack(char* start, size_t bytes);
    char* TakeBlock(size_t bytes, Guard& guard, size_t least = LARGE_PAGE_BYTES);
    char* TakeIdle(size_t bytes);
    char* MapUnlocked(size_t bytes, Guard& guard);
    char* MapAligned(size_t bytes);
    size_t IdleTotal() const;
    void KeepAtMost(size_t bytes);
    void Unmap(const std::vector<Block>& blocks);

    size_t keep;
    PageSystem& system;
    std::pmr::memory_resource* upstream;
    mutable std::mutex lock;
    std::vector<Block> lent;
    std::vector<Block> idle;
    std::vector<SharedPage> shared;
    size_t nextColour = 0;
    std::chrono::steady_clock::time_point lastUse;
};

}  // namespace platform
