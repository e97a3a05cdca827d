#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

#include "services/SoundBuffer.h"

struct pa_stream;

namespace services {

class PulseConnection;

// A sound buffer played by a stream of the sound server. A fast timer on the user-interface thread keeps
// the stream's queue topped up from the buffer and moves the cursor along what the server reports heard,
// so the buffer's samples are only read on that thread. Each start takes the server's connection of the
// moment, so a play after the server came back reaches it.
class ServerSoundBuffer : public QObject, public SoundBuffer {
    Q_OBJECT

public:
    ServerSoundBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format, int32_t bytes);
    ~ServerSoundBuffer() override;

protected:
    void StartStream(int32_t offset) override;
    void StopStream() override;
    int64_t HeardMicroseconds() override;

private:
    void Pump();
    // With the connection locked: hands the stream what it has room for; false when the stream failed.
    bool Fill();

    std::shared_ptr<PulseConnection> connection;
    pa_stream* stream = nullptr;
    int64_t next = 0;  // the byte of the buffer handed over next
    int64_t fed = 0;   // bytes handed over since the start, silence after the end included
    QTimer pump;
};

}  // namespace services
