#pragma once

#include <pulse/pulseaudio.h>

#include <memory>
#include <vector>

#include "services/SoundCapture.h"

namespace services {

// One connection to the sound server, with an event thread of its own on which the server's callbacks
// run. A connection whose server went away stays broken, so Current makes a new one when asked next:
// a server that came back after any time is found again.
class PulseConnection {
public:
    // Holds the event thread's lock: the server's objects are only touched with it held.
    class Lock {
    public:
        explicit Lock(PulseConnection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* loop;
    };

    // The working connection, made anew when there is none or the last one broke; nullptr when the
    // server does not answer.
    static std::shared_ptr<PulseConnection> Current();

    PulseConnection();
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    pa_context* Context() const { return context; }
    // The event thread's loop; only used with the lock held.
    pa_mainloop_api* Api() const { return pa_threaded_mainloop_get_api(loop); }
    // Wakes whoever waits on the event thread's lock; server callbacks call it.
    void Wake();
    // With the lock held: waits for the next server callback.
    void Wait();
    // With the lock held: waits until the operation has finished or the connection broke.
    void Finish(pa_operation* operation);
    // With the lock held: waits until the stream is ready; false when it failed.
    bool WaitReady(pa_stream* stream);

    bool Broken();
    bool HasSink();
    // The server's sources as it lists them now, its default marked.
    std::vector<CaptureDeviceInfo> Sources();

private:
    bool Connect();

    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
};

// The server's sample description of a PCM format.
pa_sample_spec ServerFormatOf(const PcmFormat& format);

}  // namespace services
