// The noise power of sound samples, interval by interval: the whole band or, by an FFT
// (FFTW), an audio band only; and the signs that make a figure wrong, a clipped or a silent
// input.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

struct AudioBand
{
    double lowHz = 0;
    double highHz = 0;
};

// One interval's reading.
struct PowerReading
{
    double timeS = 0;     // the interval's middle, from the first sample
    double powerDb = 0;   // mean square over the interval (or the band), dB of full scale
    bool clipped = false; // a sample at full scale
    bool silent = false;  // nothing but digital zero
};

// The readings of a recording, a file's or a sound card's.
struct NoiseRecording
{
    double rateHz = 0;
    double intervalS = 0;
    double bandwidthHz = 0;
    std::vector<PowerReading> readings;
    bool stopped = false; // cut short: what was read so far
};

// A sample at or beyond this is taken as clipped.
inline constexpr float kFullScale = 0.9999f;

// Takes samples as they come, in any blocks, and gives a reading each full interval; what is
// left at the end is no reading. Samples are floats of full scale ±1.
class IntervalPower
{
public:
    IntervalPower(double sampleRateHz, double intervalS, std::optional<AudioBand> band);
    ~IntervalPower();
    IntervalPower(const IntervalPower &) = delete;
    IntervalPower &operator=(const IntervalPower &) = delete;

    // The readings the samples complete.
    std::vector<PowerReading> add(const float *samples, std::size_t count);

    std::size_t samplesPerInterval() const { return perInterval_; }
    // The noise bandwidth the readings measure: the band's, or half the sample rate.
    double bandwidthHz() const;

private:
    PowerReading finish();

    double rate_;
    std::size_t perInterval_;
    std::optional<AudioBand> band_;
    std::vector<double> buffer_; // the interval's samples, for the band's FFT
    double squares_ = 0;
    std::size_t filled_ = 0;
    bool clipped_ = false;
    bool anyNonZero_ = false;
    long long intervals_ = 0;
    struct Fft;
    std::unique_ptr<Fft> fft_;
};
