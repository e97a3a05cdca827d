/*
 * Runs a thread that trims the pool, then sleeps for as long as TrimWhenQuiet says, until the
 * destructor wakes and joins it.
 */
#include "platform/IdlePageKeeper.h"

namespace platform {

IdlePageKeeper::IdlePageKeeper(LargePagePool& pool, std::chrono::steady_clock::duration quiet)
    : pool(pool), quiet(quiet), thread([this] { Keep(); }) {}

IdlePageKeeper::~IdlePageKeeper() {
    {
        const std::lock_guard guard(lock);
        ended = true;
    }
    ending.notify_all();
    thread.join();
}

void IdlePageKeeper::Keep() {
    std::unique_lock guard(lock);
    while (!ended) {
        const std::chrono::steady_clock::duration wait = pool.TrimWhenQuiet(quiet);
        // Waiting releases the lock, which lets the destructor set ended.
        ending.wait_for(guard, wait, [this] { return ended; });
    }
}

}  // namespace platform
