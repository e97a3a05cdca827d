#pragma once

#include <pulse/pulseaudio.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "services/SoundCapture.h"
#include "soundserver/ServerDevices.h"

namespace services {

// How long the program waits for the sound server before it tells the child that it cannot play or record.
inline constexpr std::chrono::milliseconds SERVER_DEADLINE{5000};

// One connection to the sound server, with an event thread of its own on which the server's callbacks
// run. It is made without waiting: the server's answer, and from then on what it has of sinks and
// sources, arrive on that thread. A connection whose server went away stays broken, so Current makes a
// new one when asked next: a server that came back after any time is found again.
// No wait for the server outlasts SERVER_DEADLINE, whether the server is slow, frozen or its event
// thread never ran; and once a wait has run out, the server is given only a moment until it answers
// again, late answers included.
class PulseConnection {
public:
    // Holds the event thread's lock: the server's objects are only touched with it held, once.
    class Lock {
    public:
        explicit Lock(PulseConnection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* loop;
    };

    // The working connection, ready and knowing the server's devices: made anew when there is none or the
    // last one broke, and waited for until the deadline of its making. nullptr when the server has not
    // answered by then or a connection cannot be made at all.
    static std::shared_ptr<PulseConnection> Current();
    // Whether the connection of the moment has its answer: it is ready, it failed, or its deadline has
    // passed. Makes the first connection when there is none; never waits.
    static bool Answered();
    // changed runs on the event thread of the connection of the moment, with its lock held, whenever that
    // server's first sink appears or its last one goes; an empty function stops it.
    static void WatchOutput(std::function<void()> changed);

    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    pa_context* Context() const { return context; }
    // The event thread's loop; only used with the lock held.
    pa_mainloop_api* Api() const { return pa_threaded_mainloop_get_api(loop); }
    // The server's callbacks call these, with the lock held: something changed, so whoever waits looks
    // again; and the server has answered, so it is waited for again.
    void Wake();
    void Heard();
    // For a stream's state callback.
    void StreamChanged(pa_stream* stream);
    // With the lock held: waits within the deadline until the stream is ready; false when it failed or
    // the server did not answer in time.
    bool WaitReady(pa_stream* stream);
    // With the lock held: lets go of a stream, callbacks and all. One the server has not answered yet is
    // ended as soon as it does, so that a late answer leaves no stream behind on the server; that answer
    // still tells that the server is back.
    void EndStream(pa_stream* stream);

    bool HasSink();
    // The server's sources as it lists them now, its default marked.
    std::vector<CaptureDeviceInfo> Sources();

private:
    using Clock = std::chrono::steady_clock;

    PulseConnection() = default;
    // nullptr when the loop, the context or the event thread cannot be had.
    static std::shared_ptr<PulseConnection> Make();
    bool Start();
    void StateChanged();
    static void OutputChanged();
    bool Broken();
    // With the lock held.
    bool Over() const;
    bool Ready() const;
    bool TimeIsUp() const { return Clock::now() >= madeAt + SERVER_DEADLINE; }
    // With the lock held: waits until done or the deadline; false when the time ran out first.
    bool WaitUntil(const std::function<bool()>& done, Clock::time_point deadline);
    // With the lock held: waits for the server's answer within the deadline, unless it left the last wait
    // unanswered.
    bool WaitForServer(const std::function<bool()>& done);

    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    Clock::time_point madeAt;
    ServerDevices devices;
    bool silent = false;  // with the lock held
    std::mutex wakeLock;
    std::condition_variable woken;
    uint64_t wakes = 0;
};

// The server's sample description of a PCM format.
pa_sample_spec ServerFormatOf(const PcmFormat& format);

}  // namespace services
