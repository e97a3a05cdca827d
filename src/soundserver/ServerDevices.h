#pragma once

#include <pulse/pulseaudio.h>

#include <functional>
#include <string>
#include <vector>

#include "services/SoundCapture.h"

namespace services {

// The sound server's sinks and sources as it last told them, kept current by its change events instead of
// a question each time they are needed. Touched only with the connection's lock held: the server's
// callbacks hold it on the event thread.
class ServerDevices {
public:
    ServerDevices() = default;
    ServerDevices(const ServerDevices&) = delete;
    ServerDevices& operator=(const ServerDevices&) = delete;

    // Follows the changes of the context's sinks, sources and defaults from now on and asks for all of
    // them; answered runs with every answer, and outputChanged whenever the first sink appears or the
    // last one goes after the first answers were in.
    void Follow(pa_context* context, std::function<void()> answered, std::function<void()> outputChanged);
    // The first answers about sinks, sources and defaults are in.
    bool Known() const { return known; }
    // No question to the server waits for its answer.
    bool Settled() const { return waiting == 0; }
    bool HasSink() const { return !sinks.Known.empty(); }
    // The sources as the server lists them, its default marked.
    std::vector<CaptureDeviceInfo> Sources() const;

private:
    // A list as the server last gave it whole, and the one it is giving now.
    struct List {
        ServerDevices* Owner = nullptr;
        std::vector<CaptureDeviceInfo> Known;
        std::vector<CaptureDeviceInfo> Arriving;
    };

    template <typename Info>
    static void Listed(pa_context* context, const Info* info, int last, void* list);
    void Changed(pa_subscription_event_type_t event);
    void AskDefaults();
    void AskSinks();
    void AskSources();
    // Counts a question; one the server cannot be asked is answered at once.
    void Asked(pa_operation* operation);
    void Answered();

    pa_context* context = nullptr;
    std::function<void()> answered;
    std::function<void()> outputChanged;
    int waiting = 0;
    bool known = false;
    bool sinkHeard = false;  // whether the sinks last told held one
    List sinks{this, {}, {}};
    List sources{this, {}, {}};
    std::string defaultSource;
};

}  // namespace services
