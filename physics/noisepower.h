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
    bool stopped = false;   // cut short: what was read so far
    bool truncated = false; // the file ends before its header says it does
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
    void addBlock();

    // A band's transform takes the interval in blocks of at most this many samples (1.3 s at
    // 48 kHz), so that its memory is the block's whatever the rate and the interval.
    static constexpr std::size_t kLongestBlock = 65536;

    double rate_;
    std::size_t perInterval_;
    std::optional<AudioBand> band_;
    std::vector<double> buffer_; // a block's samples, for the band's FFT
    std::size_t shortBlock_ = 0; // the blocks' length, or one more for the first longBlocks_
    std::size_t longBlocks_ = 0;
    std::size_t blockIndex_ = 0; // within the interval
    std::size_t inBlock_ = 0;
    double squares_ = 0;
    double bandEnergy_ = 0; // of the interval's blocks so far
    std::size_t filled_ = 0;
    bool clipped_ = false;
    bool anyNonZero_ = false;
    long long intervals_ = 0;
    struct Fft;
    std::unique_ptr<Fft> shortFft_;
    std::unique_ptr<Fft> longFft_;
};
