#pragma once

#include <cstddef>

namespace platform {

// Asks the system to back the whole pages inside a fresh allocation with large pages before anything is
// written there. Each first write to a small page costs a fault, which is dear under some virtual
// machines, and a rendered song touches tens of thousands of them. Only advice: it may be ignored.
void AdviseLargePages(void* start, size_t bytes);

// Zero-filled memory reserved in one piece and backed by the system only where it is written, so an
// array can grow within it without moving, and the part already used up can be handed back early.
class ReservedPages {
public:
    // Throws std::bad_alloc when the address space cannot be reserved.
    explicit ReservedPages(size_t bytes);
    ~ReservedPages();
    ReservedPages(const ReservedPages&) = delete;
    ReservedPages& operator=(const ReservedPages&) = delete;

    void* Data() const { return start; }
    size_t Size() const { return size; }
    // Hands back every whole page below byte `to`: the caller is done with all of it. Pages read as zero
    // if touched again.
    void ReleaseBelow(size_t to);

private:
    void* start = nullptr;
    size_t size = 0;
    size_t released = 0;
};

}  // namespace platform
