// The noise meter on a sound file against the time the file plays: minutes of 48 kHz mono
// noise read whole, over the whole band and through a 300–2700 Hz band by FFT, as the ratio
// of the playing time to the reading time (the goal is 200 or more, an hour in 18 s), and the
// memory in use against the file's size; and the cost of refusing headers that claim a rate no
// sound card gives, on sparse files of 430 MB and 40 GB (the goal: at once, no memory to speak of).
//   bench_noise [MINUTES]
#include "audio/noisefile.h"

#include <sndfile.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

double maxResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

bool writeNoise(const std::string &path, int minutes)
{
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::mt19937 generator(1);
    std::normal_distribution<float> normal(0, 0.05f);
    std::vector<float> block(48000);
    for (int second = 0; second < minutes * 60; ++second) {
        for (float &sample : block)
            sample = normal(generator);
        sf_writef_float(file, block.data(), sf_count_t(block.size()));
    }
    return sf_close(file) == 0;
}

std::string littleEndian(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xff);
    return out;
}

std::string bigEndian(std::uint32_t value)
{
    return {char(value >> 24), char((value >> 16) & 0xff), char((value >> 8) & 0xff), char(value & 0xff)};
}

// A header and then a hole to the size: nothing written past the header.
bool writeSparse(const std::string &path, const std::string &header, std::uintmax_t size)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << header;
        if (!out)
            return false;
    }
    std::error_code error;
    std::filesystem::resize_file(path, size, error);
    return !error;
}

// The reader's time and memory on a header it must refuse.
int timeRefusal(const char *what, const std::string &path, const std::string &header, std::uintmax_t size)
{
    if (!writeSparse(path, header, size)) {
        std::printf("%s: not measured, no sparse file of %.0f MB here\n", what, double(size) / 1e6);
        return 0;
    }
    const double before = maxResidentMb();
    const auto start = std::chrono::steady_clock::now();
    const Outcome<NoiseRecording> read = readNoiseFile(path, 10, AudioBand{300, 2700});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove(path);
    if (!std::holds_alternative<CheckMessage>(read)) {
        std::fprintf(stderr, "bench_noise: %s was read, not refused\n", what);
        return 1;
    }
    std::printf("%s, %.0f MB: refused in %.3f ms, memory %+.1f MB\n", what, double(size) / 1e6, seconds * 1e3,
                maxResidentMb() - before);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const int minutes = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zorvan-bench-noise";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "noise.wav").string();
    if (!writeNoise(path, minutes)) {
        std::fprintf(stderr, "bench_noise: cannot write %s\n", path.c_str());
        return 1;
    }
    const double before = maxResidentMb();
    const double playing = minutes * 60.0;
    int status = 0;
    for (const bool banded : {false, true}) {
        const auto start = std::chrono::steady_clock::now();
        const Outcome<NoiseRecording> read
            = readNoiseFile(path, 0.5, banded ? std::optional(AudioBand{300, 2700}) : std::nullopt);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!std::holds_alternative<NoiseRecording>(read)) {
            std::fprintf(stderr, "bench_noise: %s\n", std::get<CheckMessage>(read).text.c_str());
            status = 1;
            continue;
        }
        std::printf("%s: %d min read in %.2f s, %.0f times faster than it plays (goal 200)\n",
                    banded ? "300-2700 Hz by FFT" : "whole band", minutes, seconds, playing / seconds);
    }
    std::printf("memory: %.1f MB at the most, %.1f MB before reading, the file %.1f MB\n", maxResidentMb(), before,
                double(std::filesystem::file_size(path)) / 1e6);
    // 8-bit mono PCM at 2e9 Hz; a 24-byte AU header, 8-bit linear, its length unknown.
    const std::uint32_t rate = 2000000000;
    const std::string wav = "RIFF" + littleEndian(0xfffffff0, 4) + "WAVEfmt " + littleEndian(16, 4) + littleEndian(1, 2)
                            + littleEndian(1, 2) + littleEndian(rate, 4) + littleEndian(rate, 4) + littleEndian(1, 2)
                            + littleEndian(8, 2) + "data" + littleEndian(430000000, 4);
    const std::string au
        = ".snd" + bigEndian(24) + bigEndian(0xffffffff) + bigEndian(2) + bigEndian(rate) + bigEndian(1);
    status |= timeRefusal("a WAV claiming 2 GHz", (dir / "rate.wav").string(), wav, 430000044);
    status |= timeRefusal("an AU claiming 2 GHz", (dir / "rate.au").string(), au, 40000000000);
    std::filesystem::remove_all(dir);
    return status;
}
