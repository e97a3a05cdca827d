/*
 * Moves captured sound from a stream into a ring of PCM bytes and chooses the system that supplies
 * the devices. Pieces handed to Write queue in waiting and are copied at the shared position one
 * after another, with events signalled as notification offsets are reached. Handlers run in the
 * middle of that copying, so the buffer settles its position and flags before it signals. Bad
 * requests throw RunTimeError.
 */
#include "services/SoundCapture.h"

#include <algorithm>
#include <cstring>

#include "platform/RunTimeError.h"
#include "services/WaveIn.h"

namespace services {
namespace {

constexpr int INVALID_CALL = 5;

void Refuse(const char* what) { throw RunTimeError(INVALID_CALL, what); }

// In use until another system is set, so Captures() has an object to return even without sound
// input.
class NoCaptureSystem : public CaptureSystem {
public:
    std::vector<CaptureDeviceInfo> CaptureDevices() override { return {}; }
    std::unique_ptr<DirectSoundCapture> DirectSoundCaptureCreate(const std::string&) override {
        throw RunTimeError(INVALID_CALL, "No sound input device");
    }
    uint32_t OpenWaveIn(const CaptureDeviceInfo&, const PcmFormat&, std::unique_ptr<WaveInDevice>&) override {
        return MMSYSERR_BADDEVICEID;
    }
};

NoCaptureSystem noCapture;
// Borrowed, not owned: a system set here must stay alive until it is replaced.
CaptureSystem* current = &noCapture;

}  // namespace

// The bit number encodes the format. For 0x40 the bit is 6: 6 % 2 + 1 gives 1 channel, 6 / 4 picks
// rates[1] = 22050, and 6 % 4 = 2 means 16 bits.
PcmFormat FormatOfFlag(int32_t flag) {
    int bit = 0;
    while (bit < 12 && (1 << bit) != flag) ++bit;
    const int32_t rates[] = {11025, 22050, 44100};
    return {bit % 2 + 1, rates[bit / 4], bit % 4 < 2 ? 8 : 16};
}

CaptureBuffer::CaptureBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format, int32_t bytes)
    : events(std::move(events)), format(format), data(static_cast<size_t>(bytes), 0) {}

void CaptureBuffer::SetNotificationPositions(std::vector<PositionNotify> positions) {
    // Every offset is checked before the list is replaced, so a refused call leaves the old one in
    // force.
    for (const PositionNotify& notify : positions) {
        if (notify.Offset < 0 || notify.Offset >= Size()) Refuse("Notification position outside the buffer");
    }
    notifications = std::move(positions);
}

void CaptureBuffer::Start(int32_t flags) {
    if (lost) Refuse("The sound input device is gone");
    looping = (flags & DSCBSTART_LOOPING) != 0;
    if (capturing) return;
    // Set before StartStream because Write drops sound while capturing is false.
    capturing = true;
    try {
        StartStream();
    } catch (...) {
        capturing = false;
        throw;
    }
}

void CaptureBuffer::Stop() {
    if (!capturing) return;
    capturing = false;
    StopStream();
}

void CaptureBuffer::ReadBuffer(int32_t offset, int32_t bytes, void* destination) const {
    if (offset < 0 || offset >= Size() || bytes < 0 || bytes > Size())
        Refuse("Read outside the capture buffer");
    auto* out = static_cast<uint8_t*>(destination);
    // With a size of 1000, offset 900 and 300 bytes wanted, 100 come from the end and 200 from the
    // start.
    const int32_t first = std::min(bytes, Size() - offset);
    std::memcpy(out, data.data() + offset, static_cast<size_t>(first));
    std::memcpy(out + first, data.data(), static_cast<size_t>(bytes - first));
}

void CaptureBuffer::Write(const uint8_t* bytes, size_t size) {
    if (!capturing) return;
    waiting.emplace_back(bytes, bytes + size);
    if (writing) return;
    writing = true;
    // Clears writing even when a handler throws; otherwise later pieces would queue and never be
    // copied.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{writing};
    while (!waiting.empty()) {
        const std::vector<uint8_t> piece = std::move(waiting.front());
        waiting.pop_front();
        WritePiece(piece.data(), piece.size());
    }
}

// The piece is split where it reaches a notification offset, so that a handler reading the part just
// completed finds nothing of the sound heard after it.
void CaptureBuffer::WritePiece(const uint8_t* bytes, size_t size) {
    const int64_t end = Size();
    auto reachedAt = [end](const PositionNotify& notify) { return notify.Offset == 0 ? end : notify.Offset; };
    // Size 1000, looping, offsets 0 and 400, position 300, piece of 800: 100 bytes reach 400 and
    // signal it, 600 reach the end and signal offset 0, and the last 100 go to the start. A
    // handler that stops the capture ends the loop and the rest is dropped.
    while (size > 0 && capturing) {
        int64_t boundary = end;
        for (const PositionNotify& notify : notifications) {
            if (reachedAt(notify) > position) boundary = std::min(boundary, reachedAt(notify));
        }
        const int64_t step = std::min<int64_t>(static_cast<int64_t>(size), boundary - position);
        std::memcpy(data.data() + position, bytes, static_cast<size_t>(step));
        position += step;
        bytes += step;
        size -= static_cast<size_t>(step);
        std::vector<int32_t> fired;
        for (const PositionNotify& notify : notifications) {
            if (reachedAt(notify) == position) fired.push_back(notify.EventId);
        }
        // Wraps or stops before signalling, so a handler already sees position 0 and the final
        // capturing state.
        if (position == end) StopAtEnd();
        for (int32_t eventId : fired) events->Signal(eventId);
    }
}

void CaptureBuffer::StopAtEnd() {
    position = 0;
    if (!looping) Stop();
}

void CaptureBuffer::MarkLost() {
    if (lost) return;
    // Set before the signals so that a handler calling Start is refused.
    lost = true;
    Stop();
    waiting.clear();
    std::vector<int32_t> fired;
    for (const PositionNotify& notify : notifications) {
        if (std::find(fired.begin(), fired.end(), notify.EventId) == fired.end())
            fired.push_back(notify.EventId);
    }
    for (int32_t eventId : fired) events->Signal(eventId);
}

std::unique_ptr<CaptureBuffer> DirectSoundCapture::CreateCaptureBuffer(const PcmFormat& format,
                                                                       int32_t bytes) {
    if (format.BlockAlign() <= 0 || bytes <= 0 || bytes % format.BlockAlign() != 0) {
        Refuse("Invalid capture buffer size");
    }
    // The bound is tested first, so FormatOfFlag is asked only about the twelve known bits.
    int32_t flag = 1;
    while (flag <= ALL_FORMAT_FLAGS && !(FormatOfFlag(flag) == format)) flag <<= 1;
    if (flag > ALL_FORMAT_FLAGS || (GetCapsFormats() & flag) == 0) Refuse("Format not supported");
    return NewBuffer(Events(), format, bytes);
}

std::unique_ptr<DxEventFrm> CaptureSystem::NewDxEventFrm() { return std::make_unique<ImmediateEventFrm>(); }

CaptureSystem& Captures() { return *current; }

void SetCaptureSystem(CaptureSystem* system) { current = system != nullptr ? system : &noCapture; }

std::vector<CaptureDeviceInfo> NumberedCaptureDevices() {
    std::vector<CaptureDeviceInfo> devices = Captures().CaptureDevices();
    std::stable_partition(devices.begin(), devices.end(),
                          [](const CaptureDeviceInfo& device) { return device.Default; });
    return devices;
}

}  // namespace services
