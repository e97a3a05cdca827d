#include "soundserver/ServerCaptureStream.h"

#include "platform/RunTimeError.h"
#include "soundserver/PulseConnection.h"

namespace services {
namespace {

constexpr int DEVICE_ERROR = 5;
// Small pieces keep the hand-over steady; the server delivers at least this often.
constexpr int PIECE_MS = 20;

}  // namespace

ServerCaptureStream::ServerCaptureStream(std::string source, const PcmFormat& format, ReceivedFn received,
                                         std::function<void()> lost)
    : source(std::move(source)), format(format), received(std::move(received)), lost(std::move(lost)) {}

ServerCaptureStream::~ServerCaptureStream() { Stop(); }

void ServerCaptureStream::Start() {
    if (stream != nullptr) return;
    connection = PulseConnection::Current();
    if (!connection) throw RunTimeError(DEVICE_ERROR, "The sound input device does not record");
    PulseConnection::Lock hold(*connection);
    const pa_sample_spec sampleFormat = ServerFormatOf(format);
    stream = pa_stream_new(connection->Context(), "Quorvel Zubi Composer recording", &sampleFormat, nullptr);
    if (stream == nullptr) throw RunTimeError(DEVICE_ERROR, "The sound input device does not record");
    pa_stream_set_state_callback(
        stream, [](pa_stream*, void* self) { static_cast<ServerCaptureStream*>(self)->StateChanged(); },
        this);
    const auto piece = static_cast<uint32_t>(format.BytesPerSecond() * PIECE_MS / 1000);
    const pa_buffer_attr attributes{UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX, piece};
    if (pa_stream_connect_record(stream, source.c_str(), &attributes, PA_STREAM_ADJUST_LATENCY) < 0 ||
        !connection->WaitReady(stream)) {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        stream = nullptr;
        throw RunTimeError(DEVICE_ERROR, "The sound input device does not record");
    }
    pa_stream_set_read_callback(
        stream, [](pa_stream*, size_t, void* self) { static_cast<ServerCaptureStream*>(self)->Read(); },
        this);
    started = true;
}

void ServerCaptureStream::Stop() {
    if (stream != nullptr) {
        PulseConnection::Lock hold(*connection);
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        if (soon != nullptr) connection->Api()->defer_free(soon);
        soon = nullptr;
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
    stream = nullptr;
    started = false;
    connection.reset();
}

void ServerCaptureStream::RunSoon(std::function<void()> work) {
    if (stream == nullptr) return;
    PulseConnection::Lock hold(*connection);
    soonWork = std::move(work);
    if (soon != nullptr) return;
    pa_mainloop_api* api = connection->Api();
    soon = api->defer_new(
        api,
        [](pa_mainloop_api* loop, pa_defer_event* event, void* self) {
            auto* me = static_cast<ServerCaptureStream*>(self);
            loop->defer_free(event);
            me->soon = nullptr;
            me->soonWork();
        },
        this);
}

// On the event thread.
void ServerCaptureStream::Read() {
    const void* bytes = nullptr;
    size_t size = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &bytes, &size) == 0 && size > 0) {
        // A hole in the server's record comes without bytes; it is skipped.
        if (bytes != nullptr) received(static_cast<const char*>(bytes), size);
        pa_stream_drop(stream);
    }
}

// On the event thread: wakes a start that waits, and reports a source that went away after it started.
void ServerCaptureStream::StateChanged() {
    connection->Wake();
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (started && (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)) lost();
}

}  // namespace services
