// Sound files the tests make: noise of a known power a stretch, and what a meter must flag.
#pragma once

#include <QString>

#include <sndfile.h>

#include <cmath>
#include <functional>
#include <random>

// A mono 16-bit WAV of `seconds` at `rate`, each sample given by `sample(t, gaussian)` with a
// fresh standard normal number for noise; clipped to full scale as a sound card clips.
inline bool writeSound(const QString &path, double seconds, int rate,
                       const std::function<double(double t, double gaussian)> &sample)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::mt19937 generator(20261222);
    std::normal_distribution<double> normal(0, 1);
    const long frames = long(std::llround(seconds * rate));
    std::vector<float> block;
    for (long i = 0; i < frames; ++i) {
        const double v = sample(double(i) / rate, normal(generator));
        block.push_back(float(std::clamp(v, -1.0, 1.0)));
        if (block.size() == 4096 || i + 1 == frames) {
            sf_writef_float(file, block.data(), sf_count_t(block.size()));
            block.clear();
        }
    }
    return sf_close(file) == 0;
}
