// Mean squares and, for a band, FFTW's real transforms of each interval's blocks (Welch's
// average, without overlap or window, so that the blocks' energies add up to the interval's).
#include "physics/noisepower.h"

#include "physics/fftwlock.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>

namespace {

double decibelsOf(double meanSquare)
{
    // The floor keeps the logarithm finite: an interval of zeros reads −300 dB, not minus
    // infinity.
    return 10 * std::log10(std::max(meanSquare, 1e-30));
}

} // namespace

// One block length's transform. The plan is bound to these two arrays, so they are allocated
// before it and freed after it.
struct IntervalPower::Fft
{
    std::size_t n;
    double *in;
    fftw_complex *out;
    fftw_plan plan;

    explicit Fft(std::size_t size) : n(size)
    {
        // FFTW's planner is not thread-safe, so making and destroying plans takes the lock;
        // fftw_execute may run without it.
        const std::lock_guard<std::mutex> hold(fftwPlannerLock());
        in = fftw_alloc_real(n);
        // A real input's spectrum mirrors itself, so n/2 + 1 bins hold it all.
        out = fftw_alloc_complex(n / 2 + 1);
        plan = fftw_plan_dft_r2c_1d(int(n), in, out, FFTW_ESTIMATE);
    }
    ~Fft()
    {
        const std::lock_guard<std::mutex> hold(fftwPlannerLock());
        fftw_destroy_plan(plan);
        fftw_free(in);
        fftw_free(out);
    }
};

IntervalPower::IntervalPower(double sampleRateHz, double intervalS, std::optional<AudioBand> band)
    : rate_(sampleRateHz),
      perInterval_(std::max<std::size_t>(2, std::size_t(std::llround(sampleRateHz * intervalS)))),
      band_(band)
{
    if (band_) {
        // The interval in blocks of as near one length as can be, none longer than the longest.
        const std::size_t blocks = (perInterval_ + kLongestBlock - 1) / kLongestBlock;
        // For example, 200001 samples make 4 blocks: shortBlock_ is 50000 and longBlocks_ 1, so
        // one block of 50001 comes before three of 50000.
        shortBlock_ = perInterval_ / blocks;
        longBlocks_ = perInterval_ % blocks;
        buffer_.resize(shortBlock_ + (longBlocks_ > 0 ? 1 : 0));
        shortFft_ = std::make_unique<Fft>(shortBlock_);
        if (longBlocks_ > 0)
            longFft_ = std::make_unique<Fft>(shortBlock_ + 1);
    }
}

// Defined here, where Fft is complete, as the unique_ptr members need to delete it.
IntervalPower::~IntervalPower() = default;

double IntervalPower::bandwidthHz() const
{
    return band_ ? band_->highHz - band_->lowHz : rate_ / 2;
}

std::vector<PowerReading> IntervalPower::add(const float *samples, std::size_t count)
{
    std::vector<PowerReading> readings;
    for (std::size_t i = 0; i < count; ++i) {
        const float s = samples[i];
        if (std::abs(s) >= kFullScale)
            clipped_ = true;
        if (s != 0)
            anyNonZero_ = true;
        if (!band_) {
            squares_ += double(s) * s;
        } else {
            buffer_[inBlock_] = s;
            // The block lengths add up to perInterval_, so an interval's last block is transformed
            // on the same sample that fills the interval, before finish() reads bandEnergy_.
            if (++inBlock_ == shortBlock_ + (blockIndex_ < longBlocks_ ? 1 : 0))
                addBlock();
        }
        if (++filled_ == perInterval_)
            readings.push_back(finish());
    }
    return readings;
}

void IntervalPower::addBlock()
{
    const std::size_t n = inBlock_;
    Fft &fft = n == shortBlock_ ? *shortFft_ : *longFft_;
    std::copy(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(n), fft.in);
    fftw_execute(fft.plan);
    // Parseval: the block's energy is (|X₀|² + 2·Σ|X_k|² + |X_{n/2}|²)/n; the band takes the
    // bins whose frequency k·rate/n lies within it.
    const std::size_t last = n / 2;
    double sum = 0;
    for (std::size_t k = 0; k <= last; ++k) {
        const double hz = double(k) * rate_ / double(n);
        if (hz < band_->lowHz || hz > band_->highHz)
            continue;
        const double power = fft.out[k][0] * fft.out[k][0] + fft.out[k][1] * fft.out[k][1];
        // Bins with a mirrored twin count twice. With n = 4 the weights are 1, 2, 1; with n = 5,
        // which has no bin at half the rate, 1, 2, 2.
        sum += (k == 0 || (n % 2 == 0 && k == last)) ? power : 2 * power;
    }
    bandEnergy_ += sum / double(n);
    inBlock_ = 0;
    ++blockIndex_;
}

PowerReading IntervalPower::finish()
{
    const double n = double(perInterval_);
    const double meanSquare = (band_ ? bandEnergy_ : squares_) / n;
    // Counted in whole samples, so the times follow the rounded interval: at 48000 samples and 48
    // kHz the third reading stands at 2.5 s.
    PowerReading reading{(double(intervals_) + 0.5) * n / rate_, decibelsOf(meanSquare), clipped_, !anyNonZero_};
    // The count runs on across intervals, while the sums and flags below start afresh; addBlock()
    // has already emptied the block.
    ++intervals_;
    squares_ = 0;
    bandEnergy_ = 0;
    blockIndex_ = 0;
    filled_ = 0;
    clipped_ = false;
    anyNonZero_ = false;
    return reading;
}
