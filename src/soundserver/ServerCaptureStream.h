#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/SoundBuffer.h"

struct pa_stream;
struct pa_defer_event;

namespace services {

class PulseConnection;

// Records a sound-server source through the server's connection of the moment. Every piece of sound heard
// goes to Received and a failure of the source to Lost, both called on the connection's event thread.
class ServerCaptureStream {
public:
    using ReceivedFn = std::function<void(const char* bytes, size_t size)>;

    ServerCaptureStream(std::string source, const PcmFormat& format, ReceivedFn received,
                        std::function<void()> lost);
    ~ServerCaptureStream();
    ServerCaptureStream(const ServerCaptureStream&) = delete;
    ServerCaptureStream& operator=(const ServerCaptureStream&) = delete;

    // Throws RunTimeError when the source does not start.
    void Start();
    // Nothing is received once it returns.
    void Stop();
    // Runs the work on the event thread soon, unless the stream stops first; a later request replaces
    // one that still waits.
    void RunSoon(std::function<void()> work);

private:
    void Read();
    void StateChanged();

    std::string source;
    PcmFormat format;
    ReceivedFn received;
    std::function<void()> lost;
    std::shared_ptr<PulseConnection> connection;
    pa_stream* stream = nullptr;
    bool started = false;  // set and read with the connection locked
    // The work waiting for the event thread, both touched with the connection locked.
    pa_defer_event* soon = nullptr;
    std::function<void()> soonWork;
};

}  // namespace services
