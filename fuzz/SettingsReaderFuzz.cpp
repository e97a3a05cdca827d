// Looks keys up in arbitrary bytes as a settings file, in memory. The first line of the input names the
// section and key to look for, so the fuzzer can reach matches as well as misses.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view first = bytes.substr(0, bytes.find('\n'));
    const size_t dot = first.find('.');
    const std::string_view section = first.substr(0, dot);
    const std::string_view key = dot == std::string_view::npos ? "Key" : first.substr(dot + 1);
    for (const size_t buffer : {size_t{0}, size_t{1}, size_t{16}, size_t{4096}}) {
        const std::string value = platform::ProfileStringIn(bytes, section, key, "default", buffer);
        if (buffer > 0 && value.size() > 3 * (buffer - 1)) __builtin_trap();
    }
    platform::ProfileStringIn(bytes, "StepCycle", "NumberOfSteps", "0", 255);
    return 0;
}
