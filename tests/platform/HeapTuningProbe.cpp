// Tunes its heap and prints what it then sees, a fact a line, so a test can watch the restart from
// outside. Lines go out unbuffered: a restart would drop anything still in a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/HeapTuning.h"

namespace {
void Say(const std::string& line) {
    const std::string text = line + "\n";
    if (write(STDOUT_FILENO, text.data(), text.size()) < 0) std::exit(3);
}

// Whether the system was asked to back the mapping holding that address with large pages.
bool AdvisedLargePages(const void* address) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        uintptr_t low = 0;
        uintptr_t high = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &low, &high) == 2) inside = low <= at && at < high;
        if (inside && line.rfind("VmFlags:", 0) == 0) return line.find(" hg") != std::string::npos;
    }
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    Say("start");
    platform::TuneHeapForSound(argv);
    std::ostringstream args;
    for (int i = 1; i < argc; ++i) args << "[" << argv[i] << "]";
    Say("args " + args.str());
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    Say(std::string("tunables ") + (tunables != nullptr ? tunables : "(unset)"));
    // A block as large as a short sound, which the tuned heap keeps off separate mappings.
    std::vector<char> block(8 << 20, 1);
    Say(std::string("large pages ") + (AdvisedLargePages(block.data() + block.size() / 2) ? "yes" : "no"));
    const char* marker = std::getenv("ZUBI_CALLERS_TUNABLES");
    Say(std::string("marker ") + (marker != nullptr ? marker : "(unset)"));
    return 0;
}
