// libsndfile's frames in blocks, the first channel taken.
#include "audio/noisefile.h"

#include "runtime/formatting.h"

#include <sndfile.h>

#include <filesystem>
#include <memory>

namespace {

// Opens the file, turns away what cannot give two intervals, then pulls interleaved floats block
// by block, keeps one channel and feeds it to IntervalPower, whose finished readings gather in the
// recording. The checks come before the buffers and IntervalPower are set up, since these are
// built from the header's rate and channel count. Every way out closes the file through the
// unique_ptr's deleter.
struct Closer
{
    void operator()(SNDFILE *file) const { sf_close(file); }
};

// 32768 frames, about 0.68 s at 48 kHz; goOn is asked once per block, so this also sets how soon a
// stop takes effect.
constexpr sf_count_t kBlockFrames = 1 << 15;

} // namespace

Outcome<NoiseRecording> readNoiseFile(const std::string &path, double intervalS, std::optional<AudioBand> band,
                                      const std::function<bool(double share)> &goOn)
{
    const std::string name = std::filesystem::path(path).filename().string();
    SF_INFO info{};
    std::unique_ptr<SNDFILE, Closer> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        std::error_code error;
        // The error_code overload does not throw; a path that cannot be examined gives false and
        // gets the first message.
        if (!std::filesystem::exists(path, error))
            return CheckMessage{name + " がありません"};
        return CheckMessage{name + " は読める音のファイル（WAV、FLAC など）ではありません"};
    }
    if (info.frames <= 0 || info.channels <= 0 || info.samplerate <= 0)
        return CheckMessage{name + " は空です"};
    const double seconds = double(info.frames) / info.samplerate;
    if (seconds < 2 * intervalS)
        return CheckMessage{name + " は " + fixedDecimals(seconds, 2) + " 秒で、区間 " + fixedDecimals(intervalS, 2)
                            + " 秒の 2 つ分より短いので読めません"};
    if (band && band->highHz > info.samplerate / 2.0)
        return CheckMessage{"帯域の上端が標本化周波数の半分（" + fixedDecimals(info.samplerate / 2.0, 0)
                            + " Hz）を超えています"};
    // The peak reads as full scale whatever the file's own format.
    sf_command(file.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);

    NoiseRecording recording;
    recording.rateHz = info.samplerate;
    recording.intervalS = intervalS;
    IntervalPower power(info.samplerate, intervalS, band);
    recording.bandwidthHz = power.bandwidthHz();
    std::vector<float> frames(std::size_t(kBlockFrames) * std::size_t(info.channels));
    std::vector<float> first(static_cast<std::size_t>(kBlockFrames));
    sf_count_t done = 0;
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), frames.data(), kBlockFrames);
        if (got <= 0)
            break;
        // Samples are interleaved, so frame i starts at i * channels: in stereo, floats 0, 2, 4
        // and so on are taken.
        for (sf_count_t i = 0; i < got; ++i)
            first[std::size_t(i)] = frames[std::size_t(i) * std::size_t(info.channels)];
        for (const PowerReading &reading : power.add(first.data(), std::size_t(got)))
            recording.readings.push_back(reading);
        done += got;
        // Asked after the block's readings are stored, so a stop keeps them.
        if (goOn && !goOn(double(done) / double(info.frames))) {
            recording.stopped = true;
            break;
        }
    }
    // The header's length was checked above, but decoding may end sooner; a stopped reading may
    // hold fewer than two, even none.
    if (recording.readings.size() < 2 && !recording.stopped)
        return CheckMessage{name + " からは 2 区間分の音が読めませんでした"};
    return recording;
}
