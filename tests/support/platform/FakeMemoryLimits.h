#pragma once

#include <map>
#include <string>

#include "TestFolder.h"
#include "platform/System.h"

// A system with memory limits of its own laid out in a test folder: the process's cgroup and status files
// and a cgroup tree. While alive it is where the platform reads the memory the process can still take.
class FakeMemoryLimits {
public:
    // cgroups is the process's cgroup file; files maps paths under the cgroup root to their content. The
    // process, of user 1000, has 400 MiB of address space and 100 MiB of data in use; the folders of the
    // system's processes and of its open files are left for the test to fill.
    FakeMemoryLimits(const TestFolder& folder, const std::string& cgroups,
                     const std::map<std::string, std::string>& files,
                     const platform::ResourceLimits& limits = {});
    ~FakeMemoryLimits();
    FakeMemoryLimits(const FakeMemoryLimits&) = delete;
    FakeMemoryLimits& operator=(const FakeMemoryLimits&) = delete;

    const platform::MemorySources& Sources() const { return sources; }

private:
    platform::MemorySources sources;
};

// The decimal text of count MiB and a line end, as cgroup files hold sizes.
std::string MibText(uint64_t count);
