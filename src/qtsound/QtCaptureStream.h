#pragma once

#include <QAudioDevice>
#include <QThread>
#include <functional>

#include "services/SoundBuffer.h"

class QAudioSource;

namespace services {

// Records a sound-server source on a thread of its own. Every piece of sound heard goes to Received and a
// failure of the source to Lost, both called on that thread; the audio source is made, used and dropped
// there too.
class QtCaptureStream {
public:
    using ReceivedFn = std::function<void(const char* bytes, qsizetype size)>;

    QtCaptureStream(const QAudioDevice& device, const PcmFormat& format, ReceivedFn received,
                    std::function<void()> lost);
    ~QtCaptureStream();
    QtCaptureStream(const QtCaptureStream&) = delete;
    QtCaptureStream& operator=(const QtCaptureStream&) = delete;

    // Throws RunTimeError when the source does not start; the thread has ended then.
    void Start();
    // Returns once the thread has ended, so nothing is received afterwards.
    void Stop();

private:
    bool OpenSource();
    void CloseSource();

    QAudioDevice device;
    PcmFormat format;
    ReceivedFn received;
    std::function<void()> lost;
    QThread thread;
    QObject* context = nullptr;  // lives on the thread
    QAudioSource* source = nullptr;
};

}  // namespace services
