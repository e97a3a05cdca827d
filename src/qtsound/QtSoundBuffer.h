#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "services/SoundBuffer.h"

class QAudioSink;

namespace services {

class QtSoundFeed;

// A sound buffer played by a pull-mode audio sink. A fast timer on the user-interface thread follows the
// sink's count of heard sound and moves the cursor; the sink is made and used on that thread only.
class QtSoundBuffer : public QObject, public SoundBuffer {
    Q_OBJECT

public:
    QtSoundBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format, int32_t bytes,
                  const QAudioDevice& device);
    ~QtSoundBuffer() override;

    static QAudioFormat ToAudioFormat(const PcmFormat& format);

protected:
    void StartStream(int32_t offset) override;
    void StopStream() override;
    int64_t HeardMicroseconds() override;

private:
    void SinkStateChanged();

    QAudioDevice device;
    QPointer<QAudioSink> sink;
    QPointer<QtSoundFeed> feed;
    QTimer pump;
};

}  // namespace services
