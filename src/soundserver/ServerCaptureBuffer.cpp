/*
 * Sound is copied on the stream's event thread into queued calls, and this object's thread writes
 * each piece unless a start or stop has come since.
 */
#include "soundserver/ServerCaptureBuffer.h"

#include <QByteArray>

#include "soundserver/ServerCaptureStream.h"

namespace services {
namespace {

constexpr int MAX_TRAVELLING_SECONDS = 5;

}  // namespace

ServerCaptureBuffer::ServerCaptureBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format,
                                         int32_t bytes, const std::string& source)
    : CaptureBuffer(std::move(events), format, bytes),
      stream(std::make_unique<ServerCaptureStream>(
          source, format, [this](const char* piece, size_t size) { Received(piece, size); },
          [this] { SourceLost(); })) {
    stream->Open();
}

// Ends the callbacks first: generation and travelling are declared after stream, so they would
// otherwise be destroyed before it.
ServerCaptureBuffer::~ServerCaptureBuffer() { stream.reset(); }

void ServerCaptureBuffer::StartStream() {
    ++generation;
    stream->Start();
}

void ServerCaptureBuffer::StopStream() {
    stream->Stop();
    // Raised after Stop returns, when no more pieces can be queued, so those still travelling all
    // carry an older number.
    ++generation;
}

// On the stream's thread. A source lost while the buffer captures ends the capture; one lost meanwhile is
// found by the next start.
void ServerCaptureBuffer::SourceLost() {
    QMetaObject::invokeMethod(
        this,
        [this, started = generation.load()] {
            if (started == generation && Capturing()) MarkLost();
        },
        Qt::QueuedConnection);
}

// On the stream's thread.
void ServerCaptureBuffer::Received(const char* bytes, size_t size) {
    const auto length = static_cast<int64_t>(size);
    // At 176400 bytes a second the limit is 882000; a piece that would pass it is dropped whole.
    if (travelling + length > int64_t{Format().BytesPerSecond()} * MAX_TRAVELLING_SECONDS) return;
    travelling += length;
    QMetaObject::invokeMethod(
        this,
        [this, piece = QByteArray(bytes, static_cast<qsizetype>(size)), started = generation.load()] {
            // Subtracted before the check, so that discarded pieces free their room too.
            travelling -= piece.size();
            if (started == generation)
                Write(reinterpret_cast<const uint8_t*>(piece.constData()), static_cast<size_t>(piece.size()));
        },
        Qt::QueuedConnection);
}

}  // namespace services
