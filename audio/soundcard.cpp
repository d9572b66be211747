// QAudioSource in pull mode: whatever the device has read is taken at readyRead.
#include "audio/soundcard.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

#include <cstring>

namespace {

// Finds the input by its description, opens it at its preferred format and, at readyRead, turns
// bytes into floats for IntervalPower, handing finished readings to take_. start() sets format_
// and power_ before connecting the signal, because readAvailable() uses both. The device behind
// io_ belongs to source_, so stop() clears the two together, while format_ and power_ stay for the
// getters.
std::optional<QAudioDevice> inputNamed(const QString &name)
{
    for (const QAudioDevice &device : QMediaDevices::audioInputs()) {
        if (device.description() == name)
            return device;
    }
    return std::nullopt;
}

} // namespace

SoundCardMeter::SoundCardMeter(Take take, QObject *parent) : QObject(parent), take_(std::move(take)) {}

SoundCardMeter::~SoundCardMeter()
{
    stop();
}

QStringList SoundCardMeter::inputNames()
{
    QStringList names;
    for (const QAudioDevice &device : QMediaDevices::audioInputs())
        names << device.description();
    return names;
}

std::optional<QString> SoundCardMeter::start(const QString &input, double intervalS, std::optional<AudioBand> band)
{
    // Ends an earlier run first, so a start refused below leaves the meter stopped rather than
    // still on the old input.
    stop();
    const std::optional<QAudioDevice> device = inputNamed(input);
    if (!device)
        return QStringLiteral("入力 %1 が見つかりません").arg(input);
    format_ = device->preferredFormat();
    if (format_.sampleFormat() == QAudioFormat::Unknown || format_.sampleRate() <= 0)
        return QStringLiteral("入力 %1 の形式が分かりません").arg(input);
    if (band && band->highHz > format_.sampleRate() / 2.0)
        return QStringLiteral("帯域の上端が標本化周波数の半分（%1 Hz）を超えています").arg(format_.sampleRate() / 2);
    power_ = std::make_unique<IntervalPower>(format_.sampleRate(), intervalS, band);
    source_ = new QAudioSource(*device, format_, this);
    io_ = source_->start();
    if (!io_ || source_->error() != QAudio::NoError) {
        stop();
        return QStringLiteral("入力 %1 から録音を始められません").arg(input);
    }
    // The connection hangs on io_ and goes when stop() deletes the source, so a restart does not
    // read twice per signal.
    connect(io_, &QIODevice::readyRead, this, [this] { readAvailable(); });
    return std::nullopt;
}

void SoundCardMeter::stop()
{
    if (source_) {
        source_->stop();
        delete source_;
    }
    // With both null a second stop() does nothing; start() and the destructor call it whatever the
    // state.
    source_ = nullptr;
    io_ = nullptr;
}

void SoundCardMeter::readAvailable()
{
    if (!io_)
        return;
    const QByteArray data = io_->readAll();
    const int frameBytes = format_.bytesPerFrame();
    if (frameBytes <= 0)
        return;
    const qsizetype frames = data.size() / frameBytes;
    samples_.resize(std::size_t(frames));
    const char *bytes = data.constData();
    // The step is a whole frame, which passes over the other channels: 4 bytes for 16-bit stereo.
    for (qsizetype i = 0; i < frames; ++i) {
        // The first channel, normalised to full scale by the format's own rule.
        samples_[std::size_t(i)] = format_.normalizedSampleValue(bytes + i * frameBytes);
    }
    const std::vector<PowerReading> readings = power_->add(samples_.data(), samples_.size());
    // A buffer may complete no interval, and then take_ is not called.
    if (!readings.empty())
        take_(readings);
}
