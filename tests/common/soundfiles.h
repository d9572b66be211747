// Sound files the tests make: noise of a known power a stretch, and what a meter must flag.
#pragma once

#include <QString>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

// A 16-bit WAV of `seconds` at `rate` with `channels`, each sample given by
// `sample(channel, t, gaussian)` with a fresh standard normal number for noise; clipped to full
// scale as a sound card clips.
inline bool writeChannels(const QString &path, double seconds, int rate, int channels,
                          const std::function<double(int channel, double t, double gaussian)> &sample)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::mt19937 generator(20261222);
    std::normal_distribution<double> normal(0, 1);
    const long frames = long(std::llround(seconds * rate));
    std::vector<float> block;
    for (long i = 0; i < frames; ++i) {
        for (int channel = 0; channel < channels; ++channel)
            block.push_back(float(std::clamp(sample(channel, double(i) / rate, normal(generator)), -1.0, 1.0)));
        if (block.size() >= 4096 || i + 1 == frames) {
            sf_writef_float(file, block.data(), sf_count_t(block.size() / std::size_t(channels)));
            block.clear();
        }
    }
    return sf_close(file) == 0;
}

// The same, mono.
inline bool writeSound(const QString &path, double seconds, int rate,
                       const std::function<double(double t, double gaussian)> &sample)
{
    return writeChannels(path, seconds, rate, 1,
                         [&sample](int, double t, double gaussian) { return sample(t, gaussian); });
}
