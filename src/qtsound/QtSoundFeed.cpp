/*
 * Fills the audio sink's read requests from a sound buffer, starting at a given offset. The read
 * position and the count of bytes handed over carry on from one read to the next, and silence
 * counts as handed over too.
 */
#include "qtsound/QtSoundFeed.h"

#include <algorithm>
#include <cstring>

namespace services {
namespace {

constexpr qint64 ALWAYS_AVAILABLE = 1 << 20;

}  // namespace

QtSoundFeed::QtSoundFeed(const SoundBuffer& buffer, int32_t offset) : buffer(buffer), next(offset) {}

qint64 QtSoundFeed::bytesAvailable() const { return ALWAYS_AVAILABLE + QIODevice::bytesAvailable(); }

qint64 QtSoundFeed::readData(char* data, qint64 maxSize) {
    const int32_t blockAlign = buffer.Format().BlockAlign();
    // Only whole sample frames are delivered: a request for 1,023 bytes with 4-byte frames gives
    // 1,020.
    const qint64 wanted = maxSize - maxSize % blockAlign;
    const qint64 size = buffer.Size();
    qint64 done = 0;
    while (done < wanted) {
        // An empty looping buffer still gets past here, and is filled with silence below.
        if (next >= size && buffer.Looping()) next = 0;
        const qint64 step = next < size ? std::min(wanted - done, size - next) : wanted - done;
        if (next < size) {
            std::memcpy(data + done, buffer.Data().data() + next, static_cast<size_t>(step));
        } else {
            // Silence is the midpoint 128 in unsigned 8-bit sound and 0 in signed 16-bit sound.
            std::memset(data + done, buffer.Format().Bits == 8 ? 128 : 0, static_cast<size_t>(step));
        }
        next += step;
        done += step;
    }
    fed += done;
    return done;
}

}  // namespace services
