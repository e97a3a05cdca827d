#include "soundserver/PulseConnection.h"

namespace services {
namespace {

constexpr const char* CLIENT_NAME = "Quorvel Zubi Composer";
// What a server that left a wait unanswered is given before the program says it cannot play or record:
// enough for one that has just come back to answer, short enough not to hold the window.
constexpr std::chrono::milliseconds SILENT_SERVER_GRACE{500};

std::mutex currentLock;
std::shared_ptr<PulseConnection> current;
std::mutex watcherLock;
std::function<void()> outputWatcher;

// A stream that has just been asked for changes to creating at once, before the server has said anything.
bool ServerAnswered(const pa_stream* stream) {
    const pa_stream_state_t state = pa_stream_get_state(stream);
    return state != PA_STREAM_UNCONNECTED && state != PA_STREAM_CREATING;
}

}  // namespace

PulseConnection::Lock::Lock(PulseConnection& connection) : loop(connection.loop) {
    pa_threaded_mainloop_lock(loop);
}

PulseConnection::Lock::~Lock() { pa_threaded_mainloop_unlock(loop); }

std::shared_ptr<PulseConnection> PulseConnection::Current() {
    std::shared_ptr<PulseConnection> connection;
    {
        const std::lock_guard guard(currentLock);
        if (!current || current->Broken()) current = Make();
        connection = current;
    }
    if (!connection) return nullptr;
    const Lock hold(*connection);
    connection->WaitUntil([&connection] { return connection->Ready() || connection->Over(); },
                          connection->madeAt + SERVER_DEADLINE);
    return connection->Ready() ? connection : nullptr;
}

bool PulseConnection::Answered() {
    std::shared_ptr<PulseConnection> connection;
    {
        const std::lock_guard guard(currentLock);
        if (!current) current = Make();
        connection = current;
    }
    if (!connection) return true;
    const Lock hold(*connection);
    return connection->Ready() || connection->Over() || connection->TimeIsUp();
}

void PulseConnection::WatchOutput(std::function<void()> changed) {
    const std::lock_guard guard(watcherLock);
    outputWatcher = std::move(changed);
}

void PulseConnection::OutputChanged() {
    const std::lock_guard guard(watcherLock);
    if (outputWatcher) outputWatcher();
}

std::shared_ptr<PulseConnection> PulseConnection::Make() {
    std::shared_ptr<PulseConnection> connection(new PulseConnection());
    return connection->Start() ? connection : nullptr;
}

// Never starts a server of its own: the desktop's server is the one to play through.
bool PulseConnection::Start() {
    loop = pa_threaded_mainloop_new();
    if (loop == nullptr) return false;
    context = pa_context_new(pa_threaded_mainloop_get_api(loop), CLIENT_NAME);
    if (context == nullptr) return false;
    pa_context_set_state_callback(
        context, [](pa_context*, void* self) { static_cast<PulseConnection*>(self)->StateChanged(); }, this);
    madeAt = Clock::now();
    return pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
           pa_threaded_mainloop_start(loop) >= 0;
}

PulseConnection::~PulseConnection() {
    if (loop != nullptr) pa_threaded_mainloop_stop(loop);
    if (context != nullptr) {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
    if (loop != nullptr) pa_threaded_mainloop_free(loop);
}

// On the event thread.
void PulseConnection::StateChanged() {
    if (pa_context_get_state(context) == PA_CONTEXT_READY) {
        const auto heard = [this] { Heard(); };
        devices.Follow(context, heard, OutputChanged);
    }
    Wake();
}

// Its own lock is let go before a broken connection is dropped, since ending it waits for its event
// thread, which may be waiting for that lock.
bool PulseConnection::Broken() {
    const Lock hold(*this);
    return Over();
}

bool PulseConnection::Over() const {
    const pa_context_state_t state = pa_context_get_state(context);
    return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED;
}

bool PulseConnection::Ready() const {
    return pa_context_get_state(context) == PA_CONTEXT_READY && devices.Known();
}

void PulseConnection::Wake() {
    {
        const std::lock_guard guard(wakeLock);
        ++wakes;
    }
    woken.notify_all();
}

// Callbacks run with the lock held, so silent changes under it.
void PulseConnection::Heard() {
    silent = false;
    Wake();
}

void PulseConnection::StreamChanged(pa_stream* stream) {
    if (ServerAnswered(stream)) {
        Heard();
    } else {
        Wake();
    }
}

// The event thread's own wait has no time limit, so the wait is on a condition of this connection, with
// the event thread's lock let go meanwhile.
bool PulseConnection::WaitUntil(const std::function<bool()>& done, Clock::time_point deadline) {
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        uint64_t seen = 0;
        {
            const std::lock_guard guard(wakeLock);
            seen = wakes;
        }
        pa_threaded_mainloop_unlock(loop);
        {
            std::unique_lock guard(wakeLock);
            woken.wait_until(guard, deadline, [this, seen] { return wakes != seen; });
        }
        pa_threaded_mainloop_lock(loop);
    }
    return true;
}

bool PulseConnection::WaitForServer(const std::function<bool()>& done) {
    if (silent) {
        WaitUntil([this, &done] { return !silent || done(); }, Clock::now() + SILENT_SERVER_GRACE);
        if (silent) return done();
    }
    if (WaitUntil(done, Clock::now() + SERVER_DEADLINE)) return true;
    silent = true;
    return false;
}

bool PulseConnection::WaitReady(pa_stream* stream) {
    WaitForServer([stream] { return ServerAnswered(stream); });
    return pa_stream_get_state(stream) == PA_STREAM_READY;
}

// The connection outlives its streams' callbacks: they run on its event thread, or while it disconnects.
void PulseConnection::EndStream(pa_stream* stream) {
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(
        stream,
        [](pa_stream* late, void* self) {
            static_cast<PulseConnection*>(self)->StreamChanged(late);
            if (pa_stream_get_state(late) == PA_STREAM_READY) pa_stream_disconnect(late);
        },
        this);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

bool PulseConnection::HasSink() {
    const Lock hold(*this);
    return devices.HasSink();
}

// A change the server has just announced is waited for, so a new default counts at once.
std::vector<CaptureDeviceInfo> PulseConnection::Sources() {
    const Lock hold(*this);
    WaitForServer([this] { return devices.Settled(); });
    return devices.Sources();
}

pa_sample_spec ServerFormatOf(const PcmFormat& format) {
    return {format.Bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE, static_cast<uint32_t>(format.SampleRate),
            static_cast<uint8_t>(format.Channels)};
}

}  // namespace services
