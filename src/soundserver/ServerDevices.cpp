/*
 * Keeps a local copy of the server's sinks, sources and default source, so that readers need not
 * wait for the server. Follow subscribes to changes and asks for everything once; later each
 * change event asks again for just the kind that changed. Every answer ends in Answered, which
 * counts it off, tells the owner and reports when the output came or went.
 */
#include "soundserver/ServerDevices.h"

namespace services {

void ServerDevices::Follow(pa_context* followed, std::function<void()> onAnswer,
                           std::function<void()> onOutputChange) {
    context = followed;
    answered = std::move(onAnswer);
    outputChanged = std::move(onOutputChange);
    pa_context_set_subscribe_callback(
        context,
        [](pa_context*, pa_subscription_event_type_t event, uint32_t, void* self) {
            static_cast<ServerDevices*>(self)->Changed(event);
        },
        this);
    const auto kinds = static_cast<pa_subscription_mask_t>(
        PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
    pa_operation* subscription = pa_context_subscribe(context, kinds, nullptr, nullptr);
    // This gives up only our reference; the request itself goes on.
    if (subscription != nullptr) pa_operation_unref(subscription);
    AskDefaults();
    AskSinks();
    AskSources();
}

std::vector<CaptureDeviceInfo> ServerDevices::Sources() const {
    std::vector<CaptureDeviceInfo> listed = sources.Known;
    // The default and the list come in separate answers, so the mark is worked out at each
    // reading, on the copy, and fits whichever came last.
    for (CaptureDeviceInfo& source : listed) source.Default = source.Id == defaultSource;
    return listed;
}

// A new default shows as a change of the server.
void ServerDevices::Changed(pa_subscription_event_type_t event) {
    switch (event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) {
        case PA_SUBSCRIPTION_EVENT_SINK:
            AskSinks();
            break;
        case PA_SUBSCRIPTION_EVENT_SOURCE:
            AskSources();
            break;
        case PA_SUBSCRIPTION_EVENT_SERVER:
            AskDefaults();
            break;
        default:
            break;
    }
}

void ServerDevices::AskDefaults() {
    Asked(pa_context_get_server_info(
        context,
        [](pa_context*, const pa_server_info* info, void* self) {
            auto* devices = static_cast<ServerDevices*>(self);
            devices->defaultSource =
                info != nullptr && info->default_source_name != nullptr ? info->default_source_name : "";
            devices->Answered();
        },
        this));
}

// The server answers with one call per sink or source and a last one that ends the list (or reports a
// failure).
template <typename Info>
void ServerDevices::Listed(pa_context*, const Info* info, int last, void* data) {
    auto* list = static_cast<List*>(data);
    if (last == 0 && info != nullptr) {
        // The name serves as the id that is compared with the default source; the description is
        // for showing.
        list->Arriving.push_back({info->name, info->description, false});
        return;
    }
    // Until this swap, readers see the previous list whole, never one half filled.
    list->Known.swap(list->Arriving);
    list->Arriving.clear();
    list->Owner->Answered();
}

void ServerDevices::AskSinks() {
    Asked(pa_context_get_sink_info_list(context, Listed<pa_sink_info>, &sinks));
}

void ServerDevices::AskSources() {
    Asked(pa_context_get_source_info_list(context, Listed<pa_source_info>, &sources));
}

void ServerDevices::Asked(pa_operation* operation) {
    // Counted before the null check, because Answered counts down again even for a question that
    // could not be sent.
    ++waiting;
    if (operation != nullptr) {
        pa_operation_unref(operation);
    } else {
        Answered();
    }
}

// The devices found by a new connection are no change: whoever opens the output looks at them then.
void ServerDevices::Answered() {
    // This reads known before the answer is counted. When the three questions of Follow go out
    // together, waiting falls from 3 to 0 and known turns true only at the third, so none of the
    // three reports a change.
    const bool change = known && HasSink() != sinkHeard;
    sinkHeard = HasSink();
    if (--waiting == 0) known = true;
    answered();
    if (change) outputChanged();
}

}  // namespace services
