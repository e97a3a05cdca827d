#include "app/StartHeadroom.h"

#include <cstdint>
#include <exception>

#include "platform/System.h"

namespace {

constexpr uint64_t MIB = uint64_t{1} << 20;
// What the start-up and a first song take beyond the program and its libraries: the threads' stacks and
// heaps, the windows' pictures, the sound pages and a song's sums and sound (about 300 MB measured).
constexpr uint64_t START_ADDRESS_SPACE = 320 * MIB;
// The private memory the same takes: it played from 184 MB of data on (measured), and some fonts or a
// larger screen take more.
constexpr uint64_t START_DATA = 200 * MIB;
// The render workers (at most eight), the painting threads, the window system's and the sound server's
// threads: thirteen beside the first under a pids cgroup, fifteen under the user's task limit (measured).
constexpr uint64_t START_TASKS = 20;
// The window system's connection and wake-up pipes, the sound server's socket, fonts and the song file:
// eleven beside the standard three (measured); saving, recording and the library windows open more.
constexpr uint64_t START_DESCRIPTORS = 32;

// A message box maps its pictures and fonts, and its window system may start a thread for it.
constexpr uint64_t BOX_DATA = 16 * MIB;
constexpr uint64_t BOX_TASKS = 2;

}  // namespace

std::string StartShortfall() {
    const platform::Headroom headroom = platform::ReadHeadroom();
    if (headroom.Data < START_DATA || !platform::AddressSpaceLeft(START_ADDRESS_SPACE))
        return NO_MEMORY_TO_START;
    if (headroom.Tasks < START_TASKS) return "The system allows too few more threads to start the program";
    if (headroom.Descriptors < START_DESCRIPTORS)
        return "The system allows too few more open files to start the program";
    return {};
}

bool RoomForMessageBox() noexcept {
    try {
        const platform::Headroom headroom = platform::ReadHeadroom();
        return headroom.Data >= BOX_DATA && headroom.Tasks >= BOX_TASKS &&
               platform::AddressSpaceLeft(BOX_DATA);
    } catch (const std::exception&) {
        // Not even the limits could be read.
        return false;
    }
}
