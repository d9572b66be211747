// The noise meter live: a sound card through Qt Multimedia, its samples turned into interval
// readings as they come, in the window's own thread (a reading is a few sums per interval).
#pragma once

#include "physics/noisepower.h"

#include <QAudioFormat>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAudioSource;
class QIODevice;

class SoundCardMeter : public QObject
{
    Q_OBJECT

public:
    using Take = std::function<void(const std::vector<PowerReading> &readings)>;
    SoundCardMeter(Take take, QObject *parent);
    ~SoundCardMeter() override;

    // The sound inputs there are, by their descriptions; empty where there are none.
    static QStringList inputNames();

    // Starts on the input of that description at its preferred format; the message where it
    // cannot. A band beyond half the rate is refused.
    std::optional<QString> start(const QString &input, double intervalS, std::optional<AudioBand> band);
    // Stops; the readings given so far stay the caller's.
    void stop();
    bool running() const { return source_ != nullptr; }
    double bandwidthHz() const { return power_ ? power_->bandwidthHz() : 0; }
    double rateHz() const { return format_.sampleRate(); }

private:
    void readAvailable();

    Take take_;
    QAudioSource *source_ = nullptr;
    QIODevice *io_ = nullptr;
    QAudioFormat format_;
    std::unique_ptr<IntervalPower> power_;
    std::vector<float> samples_;
};
