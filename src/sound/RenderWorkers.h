#pragma once

#include <cstddef>
#include <functional>

// A small pool of threads shared by the renders, sized from the machine's cores. With one core (or one
// worker asked for) everything runs on the calling thread. Workers only compute sounds and sums; the
// caller keeps every window and song record to itself.

// 0 goes back to one worker per core (at most a few).
void SetRenderWorkers(int count);
int RenderWorkers();

// Runs job(i) for every i in 0..count-1 on the workers and the calling thread, and returns when all are
// done. The calling thread keeps the busy indicator pulsing while it waits. The first failure of a job is
// thrown here once every job has ended; jobs not yet started when it happened are skipped. A run asked for
// while another is under way (from inside a pulse or a job) runs on the calling thread alone.
void RunParallel(size_t count, const std::function<void(size_t)>& job);

// Starts the worker threads now, so that the first render does not wait for them.
void StartRenderWorkers();

// Ends the worker threads; the next parallel run starts them again.
void StopRenderWorkers();
