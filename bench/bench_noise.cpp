// The noise meter on a sound file against the time the file plays: minutes of 48 kHz mono
// noise read whole, over the whole band and through a 300–2700 Hz band by FFT, as the ratio
// of the playing time to the reading time (the goal is 200 or more, an hour in 18 s), and the
// memory in use against the file's size.
//   bench_noise [MINUTES]
#include "audio/noisefile.h"

#include <sndfile.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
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
    std::filesystem::remove_all(dir);
    return status;
}
