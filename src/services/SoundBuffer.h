#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace services {

class SoundEvents;

struct PcmFormat {
    int32_t Channels = 2;
    int32_t SampleRate = 44100;
    int32_t Bits = 16;

    int32_t BlockAlign() const { return Bits / 8 * Channels; }
    int32_t BytesPerSecond() const { return BlockAlign() * SampleRate; }
    bool operator==(const PcmFormat&) const = default;
};

struct PositionNotify {
    int32_t Offset = 0;
    int32_t EventId = 0;
};

// A buffer of PCM samples played once or looping. Its play cursor follows what has been heard, not what
// was handed to the device, and a notification fires when the cursor moves past its offset. A buffer
// played once stops by itself at its end with the cursor back at 0. Subclasses attach the stream.
class SoundBuffer {
public:
    SoundBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format, int32_t bytes);
    virtual ~SoundBuffer() = default;
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    const PcmFormat& Format() const { return format; }
    int32_t Size() const { return static_cast<int32_t>(data.size()); }
    const std::vector<uint8_t>& Data() const { return data; }
    // Sorted by offset.
    const std::vector<PositionNotify>& Notifications() const { return notifications; }

    // Copies the samples into the buffer from its first byte.
    void WriteBuffer(const uint8_t* samples, size_t size);
    void SetNotificationPositions(std::vector<PositionNotify> positions);
    // Starts at the cursor; on a buffer already playing only the looping flag changes.
    void Play(bool looping);
    // Stops and keeps the cursor where it is.
    void Stop();
    void SetCurrentPosition(int32_t offset);
    int32_t GetCurrentPosition();
    bool Playing() const { return playing; }
    bool Looping() const { return looping; }
    // The device went away under the buffer, while it played or when it was to start: it plays no more.
    bool Lost() const { return lost; }

    // Brings the cursor up to what has been heard and signals the notifications passed on the way.
    void Refresh();

protected:
    // Starts the stream so that the byte at offset is heard first.
    virtual void StartStream(int32_t offset) = 0;
    virtual void StopStream() = 0;
    // Sound heard since the last StartStream, in microseconds.
    virtual int64_t HeardMicroseconds() = 0;

    // The stream failed for good: the buffer stops and signals each of its events once so that its
    // owner hears of it.
    void MarkLost();

private:
    void Restart(int32_t offset);
    void Move(int64_t bytes, std::vector<int32_t>& fired);
    void Passed(int64_t from, int64_t to, std::vector<int32_t>& fired) const;
    void Signal(const std::vector<int32_t>& fired);

    std::shared_ptr<SoundEvents> events;
    PcmFormat format;
    std::vector<uint8_t> data;
    std::vector<PositionNotify> notifications;  // by offset
    int64_t position = 0;
    int64_t heardAtRefresh = 0;  // bytes heard since the stream started, at the last refresh
    bool playing = false;
    bool looping = false;
    bool lost = false;
};

}  // namespace services
