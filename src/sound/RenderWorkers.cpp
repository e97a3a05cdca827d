#include "sound/RenderWorkers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/BusyIndicator.h"
#include "platform/ScopeReset.h"

namespace {
// More threads than this only fight over memory bandwidth, and the machine has other work too.
constexpr int MAX_WORKERS = 8;
constexpr std::chrono::milliseconds PULSE_WAIT{50};
// A render hands out several runs with a little work of its own between them. A worker that looks for the
// next run this long before it sleeps takes it at once instead of waiting to be woken.
constexpr std::chrono::milliseconds KEEP_LOOKING{3};

// The C library gives each thread a heap of its own at its first allocation; a worker takes its heap when
// it starts instead of in the middle of the first render.
void TakeOwnHeap() {
    void* volatile block = std::malloc(1);
    std::free(block);
}

int DefaultWorkers() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MAX_WORKERS);
}

// One run of jobs: each thread takes the next index until none is left.
struct Run {
    const std::function<void(size_t)>* Job = nullptr;
    size_t Count = 0;
    std::atomic<size_t> Next{0};
    std::atomic<size_t> Done{0};
    std::exception_ptr Failure;
    std::mutex FailureLock;

    void Work() {
        for (size_t i = Next++; i < Count; i = Next++) {
            try {
                if (!Failure) (*Job)(i);
            } catch (...) {
                const std::lock_guard lock(FailureLock);
                if (!Failure) Failure = std::current_exception();
            }
            ++Done;
        }
    }
};

class Pool {
public:
    ~Pool() { Stop(); }

    void Resize(int count) {
        Stop();
        wanted = count;
    }

    int Workers() const { return wanted > 0 ? wanted : DefaultWorkers(); }

    void Execute(size_t count, const std::function<void(size_t)>& job) {
        Run run;
        run.Job = &job;
        run.Count = count;
        // A run asked for while another is under way (by a handler that a pulse of the waiting thread let
        // in, or by a job) must neither take the workers from that run nor wait for them: the calling
        // thread does it alone.
        if (Workers() > 1 && count > 1 && !underWay.exchange(true)) {
            const ScopeReset handBack(underWay);
            Hand(run);
            run.Work();
            WaitFor(run);
        } else {
            run.Work();
        }
        if (run.Failure) std::rethrow_exception(run.Failure);
    }

    void Start() {
        const std::lock_guard lock(mutex);
        StartThreads();
    }

    void Stop() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& thread : threads) thread.join();
        threads.clear();
        stopping = false;
        current = nullptr;
    }

private:
    // The calling thread is a worker too. A thread knows the runs handed out before it was started, so it
    // takes part in the next one however late it gets going.
    void StartThreads() {
        const unsigned seen = generation;
        while (static_cast<int>(threads.size()) < Workers() - 1)
            threads.emplace_back([this, seen] { Loop(seen); });
    }

    void Hand(Run& run) {
        const std::lock_guard lock(mutex);
        StartThreads();
        current = &run;
        ++generation;
        wake.notify_all();
    }

    void WaitFor(Run& run) {
        std::unique_lock lock(mutex);
        while (run.Done < run.Count || busy > 0) {
            lock.unlock();
            BusyPulse();
            lock.lock();
            finished.wait_for(lock, PULSE_WAIT, [&run, this] { return run.Done >= run.Count && busy == 0; });
        }
        current = nullptr;
    }

    void LookForNextRun(std::unique_lock<std::mutex>& lock, unsigned seen) {
        lock.unlock();
        const auto until = std::chrono::steady_clock::now() + KEEP_LOOKING;
        while (generation == seen && !stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        lock.lock();
    }

    void Loop(unsigned seen) {
        TakeOwnHeap();
        std::unique_lock lock(mutex);
        for (;;) {
            LookForNextRun(lock, seen);
            wake.wait(lock, [&] { return stopping || (generation != seen && current != nullptr); });
            if (stopping) return;
            seen = generation;
            Run* run = current;
            ++busy;
            lock.unlock();
            run->Work();
            lock.lock();
            --busy;
            finished.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::vector<std::thread> threads;
    Run* current = nullptr;
    std::atomic<unsigned> generation{0};
    int busy = 0;
    int wanted = 0;
    std::atomic<bool> stopping{false};
    // The workers serve one run at a time.
    std::atomic<bool> underWay{false};
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}
}  // namespace

void SetRenderWorkers(int count) { ThePool().Resize(count); }

int RenderWorkers() { return ThePool().Workers(); }

void RunParallel(size_t count, const std::function<void(size_t)>& job) { ThePool().Execute(count, job); }

void StartRenderWorkers() { ThePool().Start(); }

void StopRenderWorkers() { ThePool().Stop(); }
