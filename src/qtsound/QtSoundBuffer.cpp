#include "qtsound/QtSoundBuffer.h"

#include <QAudioSink>
#include <algorithm>

#include "platform/RunTimeError.h"
#include "qtsound/QtSoundFeed.h"

namespace services {
namespace {

constexpr int PUMP_MS = 5;
// Enough for the sink's 20 ms reads to never run dry; the cursor follows what is heard, so a longer
// queue does not delay it.
constexpr int SINK_BUFFER_MS = 100;
constexpr int DEVICE_ERROR = 5;

}  // namespace

QtSoundBuffer::QtSoundBuffer(std::shared_ptr<SoundEvents> events, const PcmFormat& format, int32_t bytes,
                             const QAudioDevice& device)
    : SoundBuffer(std::move(events), format, bytes), device(device) {
    pump.setInterval(PUMP_MS);
    pump.setTimerType(Qt::PreciseTimer);
    connect(&pump, &QTimer::timeout, this, [this] { Refresh(); });
}

QtSoundBuffer::~QtSoundBuffer() { StopStream(); }

QAudioFormat QtSoundBuffer::ToAudioFormat(const PcmFormat& format) {
    QAudioFormat audio;
    audio.setSampleRate(format.SampleRate);
    audio.setChannelCount(format.Channels);
    audio.setSampleFormat(format.Bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return audio;
}

void QtSoundBuffer::StartStream(int32_t offset) {
    StopStream();
    auto* newSink = new QAudioSink(device, ToAudioFormat(Format()), this);
    newSink->setBufferSize(Format().BytesPerSecond() * SINK_BUFFER_MS / 1000);
    auto* newFeed = new QtSoundFeed(*this, offset);
    newFeed->setParent(this);
    newFeed->open(QIODevice::ReadOnly);
    newSink->start(newFeed);
    if (newSink->error() != QAudio::NoError) {
        newSink->deleteLater();
        newFeed->deleteLater();
        throw RunTimeError(DEVICE_ERROR, "The sound device does not play");
    }
    connect(newSink, &QAudioSink::stateChanged, this, &QtSoundBuffer::SinkStateChanged);
    sink = newSink;
    feed = newFeed;
    pump.start();
}

// The sink may be in the middle of one of its own signals, so it goes at the next turn of the loop.
void QtSoundBuffer::StopStream() {
    pump.stop();
    if (sink) {
        sink->disconnect(this);
        sink->stop();
        sink->deleteLater();
    }
    if (feed) feed->deleteLater();
    sink = nullptr;
    feed = nullptr;
}

// Never ahead of what was handed over: the sink's clock may run on through an underrun.
int64_t QtSoundBuffer::HeardMicroseconds() {
    if (!sink || !feed) return 0;
    const int64_t fedMicroseconds = feed->Fed() * 1'000'000 / Format().BytesPerSecond();
    return std::min<int64_t>(sink->processedUSecs(), fedMicroseconds);
}

void QtSoundBuffer::SinkStateChanged() {
    if (sink && sink->state() == QAudio::StoppedState && sink->error() != QAudio::NoError) MarkLost();
}

}  // namespace services
