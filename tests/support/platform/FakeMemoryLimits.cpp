/*
 * Lays out process and cgroup files in a test folder, then points the platform's memory readings
 * at them until the object goes.
 */
#include "FakeMemoryLimits.h"

#include <filesystem>
#include <fstream>

namespace {
constexpr uint64_t MIB = uint64_t{1} << 20;
const char* const STATUS =
    "Name:\tzubi\nUid:\t1000\t1000\t1000\t1000\nVmSize:\t 409600 kB\nVmData:\t 102400 kB\n";
}  // namespace

FakeMemoryLimits::FakeMemoryLimits(const TestFolder& folder, const std::string& cgroups,
                                   const std::map<std::string, std::string>& files,
                                   const platform::ResourceLimits& limits)
    : sources{folder.File("proc"), folder.File("cgroup"), limits, folder.File("processes")} {
    const std::filesystem::path root = sources.CgroupRoot;
    // Paths must be relative: joining an absolute one to root would discard root and write outside
    // the test folder.
    for (const auto& [path, content] : files) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << content;
    }
    std::filesystem::create_directories(sources.ProcessFolder);
    std::ofstream(sources.ProcessFolder + "/cgroup") << cgroups;
    std::ofstream(sources.ProcessFolder + "/status") << STATUS;
    platform::SetMemorySources(sources);
}

// Puts back default sources, not whichever ones were set before.
FakeMemoryLimits::~FakeMemoryLimits() { platform::SetMemorySources(platform::MemorySources{}); }

// MibText(2) gives "2097152" and a line end.
std::string MibText(uint64_t count) { return std::to_string(count * MIB) + "\n"; }
