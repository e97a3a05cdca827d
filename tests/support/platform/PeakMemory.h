#pragma once

#include <sys/resource.h>

// The most memory this process has held so far, in bytes.
inline long PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024;
}

// Under AddressSanitizer freed blocks wait in a quarantine and every byte has a shadow, so the peak
// says nothing about what the code under test keeps.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool PEAK_MEMORY_IS_THE_CODES = false;
#else
constexpr bool PEAK_MEMORY_IS_THE_CODES = true;
#endif
