#include "services/SoundBuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/RunTimeError.h"
#include "services/DxEventFrm.h"

namespace services {
namespace {

constexpr int INVALID_CALL = 5;

void Refuse(const char* what) { throw RunTimeError(INVALID_CALL, what); }

}  // namespace

SoundBuffer::SoundBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format, int32_t bytes)
    : events(std::move(events)),
      format(format),
      data(static_cast<size_t>(bytes), format.Bits == 8 ? 128 : 0) {}

void SoundBuffer::WriteBuffer(const uint8_t* samples, size_t size) {
    if (size > data.size()) Refuse("More samples than the sound buffer holds");
    std::memcpy(data.data(), samples, size);
}

void SoundBuffer::SetNotificationPositions(std::vector<PositionNotify> positions) {
    for (const PositionNotify& notify : positions) {
        if (notify.Offset < 0 || notify.Offset >= Size()) Refuse("Notification position outside the buffer");
    }
    std::stable_sort(positions.begin(), positions.end(),
                     [](const PositionNotify& a, const PositionNotify& b) { return a.Offset < b.Offset; });
    notifications = std::move(positions);
}

void SoundBuffer::Play(bool loop) {
    if (lost) Refuse("The sound device is gone");
    looping = loop;
    if (playing) return;
    Restart(static_cast<int32_t>(position));
}

// The format was accepted when the buffer was made, so a stream that does not start means the device
// has gone away (a sound server that stopped, say).
void SoundBuffer::Restart(int32_t offset) {
    try {
        StartStream(offset);
    } catch (...) {
        lost = true;
        throw;
    }
    heardAtRefresh = 0;
    playing = true;
}

void SoundBuffer::Stop() {
    if (!playing) return;
    Refresh();
    if (!playing) return;
    playing = false;
    StopStream();
}

void SoundBuffer::SetCurrentPosition(int32_t offset) {
    if (offset < 0 || offset >= Size()) Refuse("Play position outside the buffer");
    position = offset;
    if (!playing) return;
    // Stopped until the new stream runs, so a stream that fails to start leaves no play without sound.
    playing = false;
    StopStream();
    Restart(offset);
}

int32_t SoundBuffer::GetCurrentPosition() {
    Refresh();
    return static_cast<int32_t>(position);
}

void SoundBuffer::Refresh() {
    if (!playing) return;
    const int64_t frames = HeardMicroseconds() * format.SampleRate / 1'000'000;
    const int64_t heard = frames * format.BlockAlign();
    if (heard <= heardAtRefresh) return;
    std::vector<int32_t> fired;
    Move(heard - heardAtRefresh, fired);
    heardAtRefresh = heard;
    Signal(fired);
}

void SoundBuffer::MarkLost() {
    if (lost) return;
    lost = true;
    playing = false;
    StopStream();
    std::vector<int32_t> fired;
    for (const PositionNotify& notify : notifications) {
        if (std::find(fired.begin(), fired.end(), notify.EventId) == fired.end())
            fired.push_back(notify.EventId);
    }
    Signal(fired);
}

// A looping buffer shorter than the time between two refreshes signals each of its notifications once
// per refresh rather than once per lap, so a tiny loop cannot flood the event queue.
void SoundBuffer::Move(int64_t bytes, std::vector<int32_t>& fired) {
    const int64_t size = Size();
    if (looping && bytes >= size) {
        Passed(0, size, fired);
        position = (position + bytes) % size;
        return;
    }
    const int64_t end = position + bytes;
    if (end < size) {
        Passed(position, end, fired);
        position = end;
        return;
    }
    Passed(position, size, fired);
    if (looping) {
        position = end - size;
        Passed(0, position, fired);
        return;
    }
    position = 0;
    playing = false;
    StopStream();
}

void SoundBuffer::Passed(int64_t from, int64_t to, std::vector<int32_t>& fired) const {
    for (const PositionNotify& notify : notifications) {
        if (notify.Offset >= from && notify.Offset < to) fired.push_back(notify.EventId);
    }
}

void SoundBuffer::Signal(const std::vector<int32_t>& fired) {
    for (int32_t eventId : fired) events->Signal(eventId);
}

}  // namespace services
