/*
 * Plays a sound buffer by copying its bytes into a playback stream of the server. StartStream
 * connects the stream, fills its queue once and starts the timer; each Pump then tops the queue up
 * and refreshes the cursor, or marks the buffer lost when the stream has failed. Calls on the
 * stream are made with the connection's lock held, as the server's callbacks run on another
 * thread.
 */
#include "soundserver/ServerSoundBuffer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/RunTimeError.h"
#include "soundserver/PulseConnection.h"

namespace services {
namespace {

constexpr int PUMP_MS = 5;
// Enough queued for the pump's turns to never let the server run dry; the cursor follows what is heard,
// so a longer queue does not delay it.
constexpr int QUEUE_MS = 100;
constexpr int DEVICE_ERROR = 5;

[[noreturn]] void DoesNotPlay() { throw RunTimeError(DEVICE_ERROR, "The sound device does not play"); }

}  // namespace

ServerSoundBuffer::ServerSoundBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format,
                                     int32_t bytes)
    : SoundBuffer(std::move(events), format, bytes) {
    pump.setInterval(PUMP_MS);
    pump.setTimerType(Qt::PreciseTimer);
    connect(&pump, &QTimer::timeout, this, &ServerSoundBuffer::Pump);
}

ServerSoundBuffer::~ServerSoundBuffer() { StopStream(); }

void ServerSoundBuffer::StartStream(int32_t offset) {
    // An older stream must end while connection still points to the one it was made on; the next
    // line replaces it.
    StopStream();
    connection = PulseConnection::Current();
    if (!connection) DoesNotPlay();
    PulseConnection::Lock hold(*connection);
    const pa_sample_spec sampleFormat = ServerFormatOf(Format());
    stream = pa_stream_new(connection->Context(), "Quorvel Zubi Composer", &sampleFormat, nullptr);
    if (stream == nullptr) DoesNotPlay();
    pa_stream_set_state_callback(
        stream,
        [](pa_stream* changed, void* owner) { static_cast<PulseConnection*>(owner)->StreamChanged(changed); },
        connection.get());
    // At 176400 bytes per second this is 17640 bytes. It is passed as the target length;
    // UINT32_MAX leaves the other values to the server.
    const auto queue = static_cast<uint32_t>(Format().BytesPerSecond() * QUEUE_MS / 1000);
    const pa_buffer_attr attributes{UINT32_MAX, queue, UINT32_MAX, UINT32_MAX, UINT32_MAX};
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
    next = offset;
    fed = 0;
    // The order matters: a stream takes data only once it is ready, and the first Fill queues
    // sound before the timer's first turn.
    if (pa_stream_connect_playback(stream, nullptr, &attributes, flags, nullptr, nullptr) < 0 ||
        !connection->WaitReady(stream) || !Fill()) {
        connection->EndStream(stream);
        stream = nullptr;
        DoesNotPlay();
    }
    pump.start();
}

void ServerSoundBuffer::StopStream() {
    pump.stop();
    if (stream != nullptr) {
        PulseConnection::Lock hold(*connection);
        connection->EndStream(stream);
    }
    stream = nullptr;
    // The lock's scope has closed by now, so the connection is not released while its own lock is
    // held.
    connection.reset();
}

// Never ahead of what was handed over: the server's clock may run on through an underrun.
int64_t ServerSoundBuffer::HeardMicroseconds() {
    if (stream == nullptr) return 0;
    PulseConnection::Lock hold(*connection);
    pa_usec_t heard = 0;
    // No time can be had until the server has sent its first timing data, so the cursor stays at
    // the start.
    if (pa_stream_get_time(stream, &heard) < 0) return 0;
    return std::min<int64_t>(static_cast<int64_t>(heard), fed * 1'000'000 / Format().BytesPerSecond());
}

void ServerSoundBuffer::Pump() {
    bool working = false;
    {
        PulseConnection::Lock hold(*connection);
        working = Fill();
    }
    if (working) {
        Refresh();
    } else {
        MarkLost();
    }
}

// Round and round while the buffer loops, else silence after its end, so the stream runs on until the
// last sample has been heard.
bool ServerSoundBuffer::Fill() {
    if (pa_stream_get_state(stream) != PA_STREAM_READY) return false;
    const size_t room = pa_stream_writable_size(stream);
    // Whole sample blocks only: with room for 4099 bytes and blocks of 4, 4096 are handed over.
    const int64_t wanted = static_cast<int64_t>(room) - static_cast<int64_t>(room) % Format().BlockAlign();
    if (wanted <= 0) return true;
    // Starts as silence, which is 128 in unsigned 8-bit samples and 0 otherwise; the loop copies
    // sound over it.
    std::vector<uint8_t> piece(static_cast<size_t>(wanted), Format().Bits == 8 ? 128 : 0);
    const int64_t size = Size();
    for (int64_t done = 0; done < wanted;) {
        if (next >= size && Looping()) next = 0;
        // With a size of 1000, next at 900 and 400 wanted, the first step copies 100 bytes. A
        // looping buffer then goes back to 0 and copies 300 more; otherwise those 300 stay silent
        // and next runs on to 1300.
        const int64_t step = next < size ? std::min(wanted - done, size - next) : wanted - done;
        if (next < size) std::memcpy(piece.data() + done, Data().data() + next, static_cast<size_t>(step));
        next += step;
        done += step;
    }
    fed += wanted;
    return pa_stream_write(stream, piece.data(), piece.size(), nullptr, 0, PA_SEEK_RELATIVE) == 0;
}

}  // namespace services
