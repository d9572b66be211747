// Sums per interval for the whole stream (its variance is the power with the DC taken out), or
// FFTW's complex transforms of whole blocks, the span's bins added (no window, no overlap: a
// constant offset stays in bin 0, which is left out).
#include "physics/iqpower.h"

#include "physics/fftwlock.h"
#include "physics/radio.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>

namespace {

// Puts a byte on a scale of about −1 to 1 around the converters' zero: 0 gives −127.4/128 =
// −0.995, 255 gives 127.6/128 = 0.997.
double fullScale(std::uint8_t byte)
{
    return (double(byte) - kIqCentre) / 128;
}

} // namespace

// Owns the plan and the two arrays it was made for: samples must be written into `in`, and each
// run leaves its bins in `out`.
struct IqIntervalPower::Fft
{
    std::size_t n;
    fftw_complex *in;
    fftw_complex *out;
    fftw_plan plan;

    explicit Fft(std::size_t size) : n(size)
    {
        const std::lock_guard<std::mutex> hold(fftwPlannerLock());
        in = fftw_alloc_complex(n);
        out = fftw_alloc_complex(n);
        plan = fftw_plan_dft_1d(int(n), in, out, FFTW_FORWARD, FFTW_ESTIMATE);
    }
    ~Fft()
    {
        // Destroying a plan touches the planner's shared state as making one does, so it takes the
        // same lock; running a plan needs none.
        const std::lock_guard<std::mutex> hold(fftwPlannerLock());
        fftw_destroy_plan(plan);
        fftw_free(in);
        fftw_free(out);
    }
};

IqIntervalPower::IqIntervalPower(double sampleRateHz, double intervalS, std::optional<IqSpan> span)
    : rate_(sampleRateHz)
{
    // At least two samples, since the variance of a single one is zero.
    const std::size_t samples = std::max<std::size_t>(2, std::size_t(std::llround(sampleRateHz * intervalS)));
    if (!span) {
        perInterval_ = samples;
        bandwidth_ = rate_;
        return;
    }
    IqSpanLayout layout = iqSpanLayout(rate_, *span);
    blockLength_ = layout.blockLength;
    bins_ = std::move(layout.bins);
    bandwidth_ = layout.bandwidthHz;
    // Rounded to whole blocks, at least one, so that an interval ends just as a transform does. At
    // 2.4 MHz and 0.1 s, 240000 samples in blocks of 1024 are 234.4 blocks, taken as 234, or
    // 239616 samples.
    perInterval_
        = std::max<std::size_t>(1, std::size_t(std::llround(double(samples) / double(blockLength_)))) * blockLength_;
    fft_ = std::make_unique<Fft>(blockLength_);
}

// Defined here, where Fft is complete, as unique_ptr needs to delete it.
IqIntervalPower::~IqIntervalPower() = default;

std::vector<PowerReading> IqIntervalPower::add(const std::uint8_t *bytes, std::size_t count)
{
    std::vector<PowerReading> readings;
    std::size_t at = 0;
    if (pending_ && count > 0) {
        addSample(*pending_, bytes[0]);
        pending_.reset();
        at = 1;
        if (filled_ == perInterval_)
            readings.push_back(finish());
    }
    // Written as `at + 1 < count` because `count - 1` would wrap round at zero.
    for (; at + 1 < count; at += 2) {
        addSample(bytes[at], bytes[at + 1]);
        if (filled_ == perInterval_)
            readings.push_back(finish());
    }
    if (at < count)
        pending_ = bytes[at];
    return readings;
}

void IqIntervalPower::addSample(std::uint8_t i, std::uint8_t q)
{
    overload_ = overload_ || i == 0 || i == 255 || q == 0 || q == 255;
    const double x = fullScale(i);
    const double y = fullScale(q);
    if (fft_) {
        // finish() sets filled_ back to 0 at a block's end, so this remainder is the place within
        // the current block.
        const std::size_t inBlock = filled_ % blockLength_;
        fft_->in[inBlock][0] = x;
        fft_->in[inBlock][1] = y;
        if (inBlock + 1 == blockLength_) {
            fftw_execute(fft_->plan);
            double energy = 0;
            for (const std::size_t k : bins_)
                energy += fft_->out[k][0] * fft_->out[k][0] + fft_->out[k][1] * fft_->out[k][1];
            bandEnergy_ += energy;
        }
    } else {
        sumI_ += x;
        sumQ_ += y;
        squares_ += x * x + y * y;
    }
    ++filled_;
}

PowerReading IqIntervalPower::finish()
{
    const double n = double(filled_);
    // Parseval: a block's mean square is its bins' energy over its length squared.
    const double power = fft_ ? bandEnergy_ / (n * double(blockLength_))
                              : squares_ / n - (sumI_ / n) * (sumI_ / n) - (sumQ_ / n) * (sumQ_ / n);
    PowerReading reading;
    // The middle of the interval, counted in samples and not by a clock: 239616 samples at 2.4 MHz
    // put the first reading at 0.04992 s.
    reading.timeS = (double(intervals_) + 0.5) * double(perInterval_) / rate_;
    // The floor keeps the logarithm finite where the power is zero, or just below it by rounding.
    reading.powerDb = decibels(std::max(power, 1e-30));
    reading.clipped = overload_;
    ++intervals_;
    filled_ = 0;
    sumI_ = sumQ_ = squares_ = bandEnergy_ = 0;
    overload_ = false;
    return reading;
}
