#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/SoundBuffer.h"

struct pa_stream;
struct pa_defer_event;

namespace services {

class PulseConnection;

// Records a sound-server source through the server's connection of the moment. The stream is opened
// paused, so that a source the server cannot give is known when the device is opened; starting and
// stopping then only let the sound through or hold it back, without waiting for the server. Every piece
// of sound heard while started goes to Received and a failure of the source to Lost, both called on the
// connection's event thread.
class ServerCaptureStream {
public:
    using ReceivedFn = std::function<void(const char* bytes, size_t size)>;

    ServerCaptureStream(std::string source, const PcmFormat& format, ReceivedFn received,
                        std::function<void()> lost);
    ~ServerCaptureStream();
    ServerCaptureStream(const ServerCaptureStream&) = delete;
    ServerCaptureStream& operator=(const ServerCaptureStream&) = delete;

    // Throws RunTimeError when the source does not open.
    void Open();
    // Throws RunTimeError when the source has gone since it opened.
    void Start();
    // Nothing is received once it returns.
    void Stop();
    // Runs the work on the event thread soon, unless the stream closes first; a later request replaces
    // one that still waits.
    void RunSoon(std::function<void()> work);

private:
    void Close();
    void Read();
    void StateChanged();

    std::string source;
    PcmFormat format;
    ReceivedFn received;
    std::function<void()> lost;
    std::shared_ptr<PulseConnection> connection;
    pa_stream* stream = nullptr;
    // Set and read with the connection locked.
    bool opened = false;
    bool running = false;
    // The work waiting for the event thread, both touched with the connection locked.
    pa_defer_event* soon = nullptr;
    std::function<void()> soonWork;
};

}  // namespace services
