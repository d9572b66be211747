// libsndfile's frames in blocks, the first channel taken.
#include "audio/noisefile.h"

#include "runtime/exceptions.h"
#include "runtime/formatting.h"
#include "runtime/readablefile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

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

// libsndfile's virtual I/O over bytes in memory.
struct Memory
{
    std::string_view bytes;
    sf_count_t at = 0;
};

sf_count_t memoryLength(void *memory)
{
    return sf_count_t(static_cast<Memory *>(memory)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void *memory)
{
    Memory &m = *static_cast<Memory *>(memory);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m.at : sf_count_t(m.bytes.size());
    const sf_count_t to = base + offset;
    if (to < 0 || to > sf_count_t(m.bytes.size()))
        return -1;
    m.at = to;
    return m.at;
}

sf_count_t memoryRead(void *into, sf_count_t count, void *memory)
{
    Memory &m = *static_cast<Memory *>(memory);
    const sf_count_t got = std::min(count, sf_count_t(m.bytes.size()) - m.at);
    std::memcpy(into, m.bytes.data() + m.at, std::size_t(got));
    m.at += got;
    return got;
}

sf_count_t memoryWrite(const void *, sf_count_t, void *)
{
    return 0;
}

sf_count_t memoryTell(void *memory)
{
    return static_cast<Memory *>(memory)->at;
}

// A sound card gives at most this: a header that claims more is no recording of one, and would
// size the intervals' buffers by its claim.
constexpr int kHighestSampleRate = 768000;

// The open file's intervals; `name` for the messages.
Outcome<NoiseRecording> readOpened(SNDFILE *opened, const SF_INFO &info, const std::string &name, double intervalS,
                                   std::optional<AudioBand> band, const std::function<bool(double share)> &goOn)
{
    std::unique_ptr<SNDFILE, Closer> file(opened);
    if (info.frames <= 0 || info.channels <= 0 || info.samplerate <= 0)
        return CheckMessage{name + " は空です"};
    if (info.samplerate > kHighestSampleRate)
        return CheckMessage{name + " の標本化周波数 " + std::to_string(info.samplerate)
                            + " Hz は音のファイルのものではありません（" + std::to_string(kHighestSampleRate)
                            + " Hz まで）"};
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
        for (sf_count_t i = 0; i < got; ++i)
            first[std::size_t(i)] = frames[std::size_t(i) * std::size_t(info.channels)];
        for (const PowerReading &reading : power.add(first.data(), std::size_t(got)))
            recording.readings.push_back(reading);
        done += got;
        if (goOn && !goOn(double(done) / double(info.frames))) {
            recording.stopped = true;
            break;
        }
    }
    if (recording.readings.size() < 2 && !recording.stopped)
        return CheckMessage{name + " からは 2 区間分の音が読めませんでした"};
    // A FLAC's frames fall short of its count; a WAV's or an AU's count libsndfile itself cuts to
    // the file, noting in its log that a chunk's length "should be" less.
    char log[4096] = {};
    sf_command(file.get(), SFC_GET_LOG_INFO, log, sizeof log);
    recording.truncated = !recording.stopped
                          && (done < info.frames || std::string_view(log).find("should be") != std::string_view::npos);
    return recording;
}

CheckMessage noSound(const std::string &name)
{
    return CheckMessage{name + " は読める音のファイル（WAV、FLAC など）ではありません"};
}

} // namespace

Outcome<NoiseRecording> readNoiseFile(const std::string &path, double intervalS, std::optional<AudioBand> band,
                                      const std::function<bool(double share)> &goOn)
{
    const std::string name = std::filesystem::path(path).filename().string();
    // Only a regular file reaches libsndfile, whose open of a FIFO waits for ever; what cannot
    // be opened is said with the path and the system's reason, as the text readers say it.
    ReadableFile readable(path);
    if (!readable.problem().empty())
        throw Exception(readable.problem());
    SF_INFO info{};
    SNDFILE *file = sf_open_fd(readable.release(), SFM_READ, &info, SF_TRUE);
    if (!file)
        return noSound(name);
    return readOpened(file, info, name, intervalS, band, goOn);
}

Outcome<NoiseRecording> readNoiseBytes(std::string_view bytes, const std::string &name, double intervalS,
                                       std::optional<AudioBand> band)
{
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    Memory memory{bytes};
    SF_INFO info{};
    SNDFILE *file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file)
        return noSound(name);
    return readOpened(file, info, name, intervalS, band, {});
}
