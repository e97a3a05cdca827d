/*
 * Checks how the large page setting joins the text of GLIBC_TUNABLES, then runs a separate probe
 * program, because a restart can only be watched from outside the process. Each "start" line in
 * the probe's output is one run of its main, so the expected texts count the restarts.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/HeapTuning.h"

namespace {
TEST(HeapTuning, TunablesGainLargePagesOnce) {
    struct Case {
        const char* Current;
        std::string Expected;
    };
    const Case cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.tcache_count=5", "glibc.malloc.tcache_count=5:glibc.malloc.hugetlb=1"},
        // The caller's own choice stands, whatever it is.
        {"glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0"},
        {"glibc.malloc.check=0:glibc.malloc.hugetlb=2", "glibc.malloc.check=0:glibc.malloc.hugetlb=2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::TunablesWithLargePages(c.Current), c.Expected)
            << (c.Current ? c.Current : "null");
    }
}

// Tells whether the probe should restart here. The kernel puts the mode in force in brackets, as
// in "always [madvise] never"; if the file cannot be read the text stays empty and the answer is
// false.
bool RestartExpected() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(setting, modes);
    return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
#endif
}

// Runs the probe with the tunables variable set to that text (or unset) and returns what it printed.
std::string RunProbe(const std::optional<std::string>& tunables) {
    const char* before = std::getenv("GLIBC_TUNABLES");
    // Copied, because setenv and unsetenv below may invalidate the pointer from getenv.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    if (tunables) {
        setenv("GLIBC_TUNABLES", tunables->c_str(), 1);
    } else {
        unsetenv("GLIBC_TUNABLES");
    }
    std::string output;
    // The probe inherits the variable set above. An argument with a space, an empty one and a
    // plain one show whether a restart passes each on unchanged.
    if (FILE* probe = popen("'" HEAP_TUNING_PROBE "' 'two words' '' last", "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, probe) != nullptr) output += buffer;
        EXPECT_EQ(pclose(probe), 0);
    }
    // Later tests in this process must find the variable as it was, including unset.
    if (saved) {
        setenv("GLIBC_TUNABLES", saved->c_str(), 1);
    } else {
        unsetenv("GLIBC_TUNABLES");
    }
    return output;
}

TEST(HeapTuning, StartsOnceMoreWithLargePagesAndGivesTheCallerItsEnvironmentBack) {
    if (!RestartExpected()) GTEST_SKIP() << "this build or system has no large pages to ask for";
    EXPECT_EQ(RunProbe(std::nullopt),
              "start\nstart\nargs [two words][][last]\ntunables (unset)\n"
              "large pages yes\nmarker (unset)\n");
    EXPECT_EQ(RunProbe("glibc.malloc.tcache_count=5"),
              "start\nstart\nargs [two words][][last]\ntunables glibc.malloc.tcache_count=5\n"
              "large pages yes\nmarker (unset)\n");
}

// One "start" only: the caller's choice prevents the restart, so this holds on any system and
// needs no skip.
TEST(HeapTuning, LeavesAGivenLargePageSettingAlone) {
    EXPECT_EQ(RunProbe("glibc.malloc.hugetlb=0"),
              "start\nargs [two words][][last]\ntunables glibc.malloc.hugetlb=0\n"
              "large pages no\nmarker (unset)\n");
}
}  // namespace
