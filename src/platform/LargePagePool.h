#pragma once

#include <cstddef>
#include <memory_resource>
#include <mutex>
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
};

// Memory for the large buffers of renders, in blocks of whole large pages aligned to a large page, which
// the system is asked to back with large pages. A first write to a small page costs a fault, dear under
// some virtual machines, and a render writes tens of thousands of them; a block given back is kept for
// the next render, which then finds its pages already there. Idle blocks beyond the amount to keep go
// back to the system at once. Requests smaller than half a large page, and all requests when the system
// refuses to map, are served by the upstream resource. Safe to use from several threads.
class LargePagePool : public std::pmr::memory_resource {
public:
    static constexpr size_t LARGE_PAGE_BYTES = size_t{2} << 20;

    // The page system must outlive the pool.
    explicit LargePagePool(size_t keepBytes, PageSystem& system = SystemPages(),
                           std::pmr::memory_resource* upstream = std::pmr::new_delete_resource());
    ~LargePagePool() override;
    LargePagePool(const LargePagePool&) = delete;
    LargePagePool& operator=(const LargePagePool&) = delete;

    // Bytes of the blocks kept for later, and of all blocks the pool holds.
    size_t IdleBytes() const;
    size_t HeldBytes() const;
    // Hands every idle block back to the system.
    void Trim();

    static PageSystem& SystemPages();

private:
    struct Block {
        char* Start;
        size_t Bytes;
    };

    void* do_allocate(size_t bytes, size_t alignment) override;
    void do_deallocate(void* start, size_t bytes, size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    bool Pooled(size_t bytes, size_t alignment) const;
    char* TakeIdle(size_t bytes);
    char* MapAligned(size_t bytes);
    void KeepAtMost(size_t bytes);

    size_t keep;
    PageSystem& system;
    std::pmr::memory_resource* upstream;
    mutable std::mutex lock;
    std::vector<Block> lent;
    std::vector<Block> idle;
};

}  // namespace platform
