#pragma once

#include <QIODevice>

#include "services/SoundBuffer.h"

namespace services {

// Hands a buffer's samples to an audio sink from a start offset: round and round while the buffer loops,
// else silence after its end, so the sink keeps running until the last sample has been heard.
class QtSoundFeed : public QIODevice {
    Q_OBJECT

public:
    QtSoundFeed(const SoundBuffer& buffer, int32_t offset);

    // What the sink has taken so far.
    qint64 Fed() const { return fed; }

    bool isSequential() const override { return true; }
    // The sink reads only what the source says is there, and this source never runs dry.
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const SoundBuffer& buffer;
    qint64 next;
    qint64 fed = 0;
};

}  // namespace services
