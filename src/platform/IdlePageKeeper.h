#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/LargePagePool.h"

namespace platform {

// Hands a pool's idle blocks back to the system once the pool has been left alone for the quiet time, from
// a thread of its own, so that a program that has stopped working holds no more than it uses. The thread
// wakes only when the quiet time would be over; ending the keeper ends it at once.
class IdlePageKeeper {
public:
    // The pool must outlive the keeper.
    IdlePageKeeper(LargePagePool& pool, std::chrono::steady_clock::duration quiet);
    ~IdlePageKeeper();
    IdlePageKeeper(const IdlePageKeeper&) = delete;
    IdlePageKeeper& operator=(const IdlePageKeeper&) = delete;

private:
    void Keep();

    LargePagePool& pool;
    std::chrono::steady_clock::duration quiet;
    std::mutex lock;
    std::condition_variable ending;
    bool ended = false;
    std::thread thread;
};

}  // namespace platform
