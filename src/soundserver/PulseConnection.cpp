#include "soundserver/PulseConnection.h"

#include <mutex>

namespace services {
namespace {

constexpr const char* CLIENT_NAME = "Quorvel Zubi Composer";

std::mutex currentLock;
std::shared_ptr<PulseConnection> current;

bool Over(pa_context_state_t state) { return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED; }

struct SourceQuery {
    PulseConnection* Connection;
    std::string DefaultName;
    std::vector<CaptureDeviceInfo> Found;
};

}  // namespace

PulseConnection::Lock::Lock(PulseConnection& connection) : loop(connection.loop) {
    pa_threaded_mainloop_lock(loop);
}

PulseConnection::Lock::~Lock() { pa_threaded_mainloop_unlock(loop); }

std::shared_ptr<PulseConnection> PulseConnection::Current() {
    std::lock_guard<std::mutex> guard(currentLock);
    if (current && !current->Broken()) return current;
    current = std::make_shared<PulseConnection>();
    if (!current->Connect()) current.reset();
    return current;
}

PulseConnection::PulseConnection()
    : loop(pa_threaded_mainloop_new()),
      context(pa_context_new(pa_threaded_mainloop_get_api(loop), CLIENT_NAME)) {}

PulseConnection::~PulseConnection() {
    pa_threaded_mainloop_stop(loop);
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_threaded_mainloop_free(loop);
}

// Never starts a server of its own: the desktop's server is the one to play through.
bool PulseConnection::Connect() {
    pa_context_set_state_callback(
        context, [](pa_context*, void* self) { static_cast<PulseConnection*>(self)->Wake(); }, this);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    if (pa_threaded_mainloop_start(loop) < 0) return false;
    Lock hold(*this);
    while (pa_context_get_state(context) != PA_CONTEXT_READY) {
        if (Over(pa_context_get_state(context))) return false;
        Wait();
    }
    return true;
}

void PulseConnection::Wake() { pa_threaded_mainloop_signal(loop, 0); }

void PulseConnection::Wait() { pa_threaded_mainloop_wait(loop); }

void PulseConnection::Finish(pa_operation* operation) {
    if (operation == nullptr) return;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING && !Over(pa_context_get_state(context)))
        Wait();
    pa_operation_unref(operation);
}

bool PulseConnection::WaitReady(pa_stream* stream) {
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY) return true;
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) return false;
        Wait();
    }
}

bool PulseConnection::Broken() {
    Lock hold(*this);
    return Over(pa_context_get_state(context));
}

bool PulseConnection::HasSink() {
    Lock hold(*this);
    std::pair<PulseConnection*, bool> query{this, false};
    Finish(pa_context_get_sink_info_list(
        context,
        [](pa_context*, const pa_sink_info* info, int, void* data) {
            auto* query = static_cast<std::pair<PulseConnection*, bool>*>(data);
            if (info != nullptr) query->second = true;
            query->first->Wake();
        },
        &query));
    return query.second;
}

std::vector<CaptureDeviceInfo> PulseConnection::Sources() {
    Lock hold(*this);
    SourceQuery query{this, {}, {}};
    Finish(pa_context_get_server_info(
        context,
        [](pa_context*, const pa_server_info* info, void* data) {
            auto* query = static_cast<SourceQuery*>(data);
            if (info != nullptr && info->default_source_name != nullptr)
                query->DefaultName = info->default_source_name;
            query->Connection->Wake();
        },
        &query));
    Finish(pa_context_get_source_info_list(
        context,
        [](pa_context*, const pa_source_info* info, int, void* data) {
            auto* query = static_cast<SourceQuery*>(data);
            if (info != nullptr) {
                const std::string name = info->name;
                query->Found.push_back({name, info->description, name == query->DefaultName});
            }
            query->Connection->Wake();
        },
        &query));
    return query.Found;
}

pa_sample_spec ServerFormatOf(const PcmFormat& format) {
    return {format.Bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE, static_cast<uint32_t>(format.SampleRate),
            static_cast<uint8_t>(format.Channels)};
}

}  // namespace services
