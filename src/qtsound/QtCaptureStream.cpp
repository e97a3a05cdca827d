/*
 * Runs an audio source on a private thread and passes what it records to the callbacks given at
 * construction. Start brings up the thread and a context object living on it, then has OpenSource
 * run there; Stop has CloseSource run there and waits for the thread to end. A stopped stream can
 * be started again, with a new context and source.
 */
#include "qtsound/QtCaptureStream.h"

#include <QAudioSource>

#include "platform/RunTimeError.h"
#include "qtsound/QtSoundBuffer.h"

namespace services {
namespace {

constexpr int DEVICE_ERROR = 5;
// Small pieces keep the hand-over steady; the server delivers at least this often.
constexpr int SOURCE_BUFFER_MS = 20;

}  // namespace

QtCaptureStream::QtCaptureStream(const QAudioDevice& device, const PcmFormat& format, ReceivedFn received,
                                 std::function<void()> lost)
    : device(device), format(format), received(std::move(received)), lost(std::move(lost)) {}

QtCaptureStream::~QtCaptureStream() { Stop(); }

void QtCaptureStream::Start() {
    if (thread.isRunning()) return;
    thread.start();
    context = new QObject;
    context->moveToThread(&thread);
    bool opened = false;
    // The call blocks until OpenSource returns, so the reference to the local flag stays valid.
    QMetaObject::invokeMethod(
        context, [this, &opened] { opened = OpenSource(); }, Qt::BlockingQueuedConnection);
    if (!opened) {
        Stop();
        throw RunTimeError(DEVICE_ERROR, "The sound input device does not record");
    }
}

// Must not be called from the received or lost callbacks: they run on the stream's thread, and a
// blocking call from a thread to itself deadlocks.
void QtCaptureStream::Stop() {
    if (!thread.isRunning()) return;
    QMetaObject::invokeMethod(
        context, [this] { CloseSource(); }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    context = nullptr;
}

bool QtCaptureStream::OpenSource() {
    source = new QAudioSource(device, QtSoundBuffer::ToAudioFormat(format), context);
    // For 16-bit mono at 44,100 Hz this is 88,200 * 20 / 1000 = 1,764 bytes.
    source->setBufferSize(format.BytesPerSecond() * SOURCE_BUFFER_MS / 1000);
    QIODevice* input = source->start();
    if (input == nullptr || source->error() != QAudio::NoError) return false;
    QObject::connect(input, &QIODevice::readyRead, context, [this, input] {
        const QByteArray bytes = input->readAll();
        if (!bytes.isEmpty()) received(bytes.constData(), bytes.size());
    });
    // Connected only after a good start, so a failed start is reported by the return value and not
    // through lost as well.
    QObject::connect(source, &QAudioSource::stateChanged, context, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && source->error() != QAudio::NoError) lost();
    });
    return true;
}

// The context goes when the thread ends.
void QtCaptureStream::CloseSource() {
    if (source != nullptr) {
        // Disconnected first, so the state change caused by stop cannot reach lost.
        QObject::disconnect(source, nullptr, context, nullptr);
        source->stop();
        delete source;
    }
    source = nullptr;
    context->deleteLater();
}

}  // namespace services
