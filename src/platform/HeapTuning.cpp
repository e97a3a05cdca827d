#include "platform/HeapTuning.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace platform {
namespace {
constexpr char TUNABLES[] = "GLIBC_TUNABLES";
constexpr char LARGE_PAGES_NAME[] = "glibc.malloc.hugetlb";
constexpr char LARGE_PAGES[] = "glibc.malloc.hugetlb=1";
// The caller's own tunables while the program starts again: "-" when it had none, else "=" and the text.
constexpr char CALLERS_TUNABLES[] = "ZUBI_CALLERS_TUNABLES";

// Blocks below this come from the heap; a song's channel is larger only past three minutes.
constexpr int MAPPED_FROM_BYTES = 32 << 20;
// The heap grows and shrinks by pieces this large, so that the threads' heaps are not widened page by
// page while sounds are made side by side.
constexpr int HEAP_STEP_BYTES = 4 << 20;
constexpr int KEEP_FREE_BYTES = 64 << 20;

void KeepLargeBlocksOnHeap() {
    mallopt(M_MMAP_THRESHOLD, MAPPED_FROM_BYTES);
    mallopt(M_TOP_PAD, HEAP_STEP_BYTES);
    mallopt(M_TRIM_THRESHOLD, KEEP_FREE_BYTES);
}

// Large pages are given only where the system offers them on request.
bool SystemOffersLargePages() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(setting, modes);
    return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

void PutCallersTunablesBack(const char* saved) {
    if (saved[0] == '=') {
        setenv(TUNABLES, saved + 1, 1);
    } else {
        unsetenv(TUNABLES);
    }
    unsetenv(CALLERS_TUNABLES);
}

bool BuiltWithAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}
}  // namespace

std::string TunablesWithLargePages(const char* current) {
    if (current == nullptr || current[0] == '\0') return LARGE_PAGES;
    if (std::strstr(current, LARGE_PAGES_NAME) != nullptr) return current;
    return std::string(current) + ":" + LARGE_PAGES;
}

void TuneHeapForSound(char** argv) {
    KeepLargeBlocksOnHeap();
    if (const char* saved = std::getenv(CALLERS_TUNABLES)) {
        PutCallersTunablesBack(saved);
        return;
    }
    // The sanitizers' own allocator reads none of this.
    if (BuiltWithAddressSanitizer() || !SystemOffersLargePages()) return;
    const char* current = std::getenv(TUNABLES);
    const std::string wanted = TunablesWithLargePages(current);
    if (current != nullptr && wanted == current) return;
    setenv(CALLERS_TUNABLES, current != nullptr ? ("=" + std::string(current)).c_str() : "-", 1);
    setenv(TUNABLES, wanted.c_str(), 1);
    execv("/proc/self/exe", argv);
    // It could not start again: the program goes on with the heap it has.
    PutCallersTunablesBack(std::getenv(CALLERS_TUNABLES));
}

}  // namespace platform
