/*
 * Carries recorded sound from the capture stream's thread to the thread this object lives on.
 * Received copies each piece into a queued call, and that call writes it into the buffer. The
 * generation number goes up at each start and stop, so a call queued during an earlier run is
 * recognised on arrival and its sound or loss report is dropped.
 */
#include "qtsound/QtCaptureBuffer.h"

#include <QByteArray>

#include "qtsound/QtCaptureStream.h"

namespace services {
namespace {

constexpr int MAX_TRAVELLING_SECONDS = 5;

}  // namespace

QtCaptureBuffer::QtCaptureBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format, int32_t bytes,
                                 const QAudioDevice& device)
    : CaptureBuffer(std::move(events), format, bytes), device(device) {}

QtCaptureBuffer::~QtCaptureBuffer() { StopStream(); }

void QtCaptureBuffer::StartStream() {
    ++generation;
    stream = std::make_unique<QtCaptureStream>(
        device, Format(), [this](const char* bytes, qsizetype size) { Received(bytes, size); },
        [this, started = generation.load()] {
            QMetaObject::invokeMethod(
                this,
                [this, started] {
                    if (started == generation) MarkLost();
                },
                Qt::QueuedConnection);
        });
    try {
        stream->Start();
    } catch (...) {
        stream.reset();
        throw;
    }
}

void QtCaptureBuffer::StopStream() {
    if (stream) stream->Stop();
    stream.reset();
    // Raised after the thread has ended, so even the last pieces it queued count as stale.
    ++generation;
}

// On the stream's thread.
void QtCaptureBuffer::Received(const char* bytes, qsizetype size) {
    // A piece is dropped when the receiving thread lags and too much is already queued: at 44,100
    // bytes per second the limit is 220,500 bytes.
    if (travelling + size > int64_t{Format().BytesPerSecond()} * MAX_TRAVELLING_SECONDS) return;
    travelling += size;
    QMetaObject::invokeMethod(
        this,
        [this, piece = QByteArray(bytes, size), started = generation.load()] {
            // Stale pieces are counted off too, or the allowance would shrink for good.
            travelling -= piece.size();
            if (started == generation)
                Write(reinterpret_cast<const uint8_t*>(piece.constData()), static_cast<size_t>(piece.size()));
        },
        Qt::QueuedConnection);
}

}  // namespace services
