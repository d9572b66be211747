// The noise power of an SDR's IQ stream, interval by interval: unsigned 8-bit I/Q pairs (as an
// RTL-SDR gives them), their DC taken out, over the whole stream or, by FFTW, within a part of
// its spectrum with the DC bin and its neighbours left out; samples at 0 or 255 flagged as
// overload. The readings are the noise meter's, so that its steps and drift read them alike.
#pragma once

#include "physics/iqspan.h"
#include "physics/noisepower.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The middle of the dongle's 8-bit range, where its converters put zero.
inline constexpr double kIqCentre = 127.4;

class IqIntervalPower
{
public:
    IqIntervalPower(double sampleRateHz, double intervalS, std::optional<IqSpan> span);
    ~IqIntervalPower();
    IqIntervalPower(const IqIntervalPower &) = delete;
    IqIntervalPower &operator=(const IqIntervalPower &) = delete;

    // The readings that the bytes complete; a byte left over waits for its pair.
    std::vector<PowerReading> add(const std::uint8_t *bytes, std::size_t count);

    // The bandwidth the readings measure: the sample rate, or the span's bins.
    double bandwidthHz() const { return bandwidth_; }
    // As the interval is taken: whole transform blocks within a span.
    double intervalS() const { return double(perInterval_) / rate_; }
    // The transform's length within a span (0 for the whole stream).
    std::size_t blockLength() const { return blockLength_; }

private:
    void addSample(std::uint8_t i, std::uint8_t q);
    PowerReading finish();

    double rate_;
    std::size_t perInterval_ = 0;
    std::size_t blockLength_ = 0;
    std::vector<std::size_t> bins_; // the span's
    double bandwidth_ = 0;
    std::optional<std::uint8_t> pending_;
    std::size_t filled_ = 0;
    double sumI_ = 0, sumQ_ = 0, squares_ = 0, bandEnergy_ = 0;
    bool overload_ = false;
    long long intervals_ = 0;
    struct Fft;
    std::unique_ptr<Fft> fft_;
};
