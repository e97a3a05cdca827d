#include "soundserver/ServerCaptureStream.h"

#include "platform/RunTimeError.h"
#include "soundserver/PulseConnection.h"

namespace services {
namespace {

constexpr int DEVICE_ERROR = 5;
// Small pieces keep the hand-over steady; the server delivers at least this often.
constexpr int PIECE_MS = 20;

[[noreturn]] void DoesNotRecord() {
    throw RunTimeError(DEVICE_ERROR, "The sound input device does not record");
}

// The server carries out a pause, a start or a flush in its own time; nobody waits for it.
void LetGo(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
}

}  // namespace

ServerCaptureStream::ServerCaptureStream(std::string source, const PcmFormat& format, ReceivedFn received,
                                         std::function<void()> lost)
    : source(std::move(source)), format(format), received(std::move(received)), lost(std::move(lost)) {}

ServerCaptureStream::~ServerCaptureStream() { Close(); }

void ServerCaptureStream::Open() {
    if (stream != nullptr) return;
    connection = PulseConnection::Current();
    if (!connection) DoesNotRecord();
    PulseConnection::Lock hold(*connection);
    const pa_sample_spec sampleFormat = ServerFormatOf(format);
    stream = pa_stream_new(connection->Context(), "Quorvel Zubi Composer recording", &sampleFormat, nullptr);
    if (stream == nullptr) DoesNotRecord();
    pa_stream_set_state_callback(
        stream, [](pa_stream*, void* self) { static_cast<ServerCaptureStream*>(self)->StateChanged(); },
        this);
    pa_stream_set_read_callback(
        stream, [](pa_stream*, size_t, void* self) { static_cast<ServerCaptureStream*>(self)->Read(); },
        this);
    const auto piece = static_cast<uint32_t>(format.BytesPerSecond() * PIECE_MS / 1000);
    const pa_buffer_attr attributes{UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX, piece};
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
    if (pa_stream_connect_record(stream, source.c_str(), &attributes, flags) < 0 ||
        !connection->WaitReady(stream)) {
        connection->EndStream(stream);
        stream = nullptr;
        DoesNotRecord();
    }
    opened = true;
}

// What the source recorded while the stream was held back is dropped, so the sound starts now.
void ServerCaptureStream::Start() {
    if (stream == nullptr) DoesNotRecord();
    PulseConnection::Lock hold(*connection);
    if (pa_stream_get_state(stream) != PA_STREAM_READY) DoesNotRecord();
    running = true;
    LetGo(pa_stream_flush(stream, nullptr, nullptr));
    LetGo(pa_stream_cork(stream, 0, nullptr, nullptr));
}

void ServerCaptureStream::Stop() {
    if (stream == nullptr) return;
    PulseConnection::Lock hold(*connection);
    running = false;
    LetGo(pa_stream_cork(stream, 1, nullptr, nullptr));
}

void ServerCaptureStream::Close() {
    if (stream != nullptr) {
        PulseConnection::Lock hold(*connection);
        if (soon != nullptr) connection->Api()->defer_free(soon);
        soon = nullptr;
        connection->EndStream(stream);
        stream = nullptr;
        opened = false;
        running = false;
    }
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

// On the event thread. Sound that comes in while the stream is held back is let go.
void ServerCaptureStream::Read() {
    const void* bytes = nullptr;
    size_t size = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &bytes, &size) == 0 && size > 0) {
        // A hole in the server's record comes without bytes; it is skipped.
        if (running && bytes != nullptr) received(static_cast<const char*>(bytes), size);
        pa_stream_drop(stream);
    }
}

// On the event thread: wakes an opening that waits, and reports a source that went away after it opened.
void ServerCaptureStream::StateChanged() {
    connection->StreamChanged(stream);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (opened && (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)) lost();
}

}  // namespace services
