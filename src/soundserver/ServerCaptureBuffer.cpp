#include "soundserver/ServerCaptureBuffer.h"

#include <QByteArray>

#include "soundserver/ServerCaptureStream.h"

namespace services {
namespace {

constexpr int MAX_TRAVELLING_SECONDS = 5;

}  // namespace

ServerCaptureBuffer::ServerCaptureBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format,
                                         int32_t bytes, std::string source)
    : CaptureBuffer(std::move(events), format, bytes), source(std::move(source)) {}

ServerCaptureBuffer::~ServerCaptureBuffer() { StopStream(); }

void ServerCaptureBuffer::StartStream() {
    ++generation;
    stream = std::make_unique<ServerCaptureStream>(
        source, Format(), [this](const char* bytes, size_t size) { Received(bytes, size); },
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

void ServerCaptureBuffer::StopStream() {
    if (stream) stream->Stop();
    stream.reset();
    ++generation;
}

// On the stream's thread.
void ServerCaptureBuffer::Received(const char* bytes, size_t size) {
    const auto length = static_cast<int64_t>(size);
    if (travelling + length > int64_t{Format().BytesPerSecond()} * MAX_TRAVELLING_SECONDS) return;
    travelling += length;
    QMetaObject::invokeMethod(
        this,
        [this, piece = QByteArray(bytes, static_cast<qsizetype>(size)), started = generation.load()] {
            travelling -= piece.size();
            if (started == generation)
                Write(reinterpret_cast<const uint8_t*>(piece.constData()), static_cast<size_t>(piece.size()));
        },
        Qt::QueuedConnection);
}

}  // namespace services
