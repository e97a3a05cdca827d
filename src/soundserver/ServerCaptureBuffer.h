#pragma once

#include <QObject>
#include <atomic>
#include <memory>
#include <string>

#include "services/SoundCapture.h"

namespace services {

class ServerCaptureStream;

// A capture buffer recording a sound-server source, opened with the buffer: a source the server cannot
// give makes the buffer fail to be made. The sound arrives on the stream's thread and is written on the
// buffer's own thread, piece by piece in the order heard, so notifications fire there with the buffer
// complete up to their offset, even after that thread was busy for a while.
class ServerCaptureBuffer : public QObject, public CaptureBuffer {
public:
    // Throws RunTimeError when the source does not open.
    ServerCaptureBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format, int32_t bytes,
                        const std::string& source);
    ~ServerCaptureBuffer() override;

protected:
    void StartStream() override;
    void StopStream() override;

private:
    void Received(const char* bytes, size_t size);
    void SourceLost();

    std::unique_ptr<ServerCaptureStream> stream;
    // Pieces of an earlier start still on their way are dropped.
    std::atomic<int> generation{0};
    // Bytes on their way to this thread; a thread that stops taking them does not make them pile up.
    std::atomic<int64_t> travelling{0};
};

}  // namespace services
