#pragma once

#include <cstddef>

namespace platform {

// Asks the system to back the whole pages inside a fresh allocation with large pages before anything is
// written there. Each first write to a small page costs a fault, which is dear under some virtual
// machines, and a rendered song touches tens of thousands of them. Only advice: it may be ignored.
void AdviseLargePages(void* start, size_t bytes);

}  // namespace platform
