// The rtl_tcp receiver against the stream it must keep up with: a loopback server sends a
// dongle's 2.4 MS/s of 8-bit noise as fast as the socket takes it, and the reader turns it into
// power readings, over the whole stream and within a 10 kHz span by FFT. Printed as the ratio of
// the stream's time to the reader's own CPU time on its one core (the goal: 10 or more), and to
// the wall clock.
//   bench_rtltcp [SECONDS]
#include "loopbackport.h"
#include "station/rtltcp.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kRate = 2400000;

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Greets, then sends a second of noise over and over until the reader hangs up.
class FloodServer
{
public:
    FloodServer()
    {
        std::mt19937 random(3);
        std::normal_distribution<double> gauss(127.4, 10);
        noise_.resize(2 * kRate);
        for (std::uint8_t &byte : noise_)
            byte = std::uint8_t(std::clamp(std::lround(gauss(random)), 0L, 255L));
        listener_ = listenOnLoopback(port_);
        thread_ = std::thread([this] {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            const char greeting[12] = {'R', 'T', 'L', '0', 0, 0, 0, 5, 0, 0, 0, 29};
            ::send(client, greeting, sizeof greeting, MSG_NOSIGNAL);
            while (::send(client, noise_.data(), noise_.size(), MSG_NOSIGNAL) > 0) {
            }
            ::close(client);
        });
    }
    ~FloodServer()
    {
        thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }

private:
    std::vector<std::uint8_t> noise_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

} // namespace

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    int status = 0;
    for (const bool span : {false, true}) {
        const FloodServer server;
        RtlTcpSettings settings;
        settings.address = "127.0.0.1:" + std::to_string(server.port());
        settings.tunedHz = 618000000;
        settings.rateHz = kRate;
        settings.seconds = seconds;
        if (span)
            settings.span = IqSpan{10000, 100000};
        const double cpu = threadCpuSeconds();
        const auto wall = std::chrono::steady_clock::now();
        const RtlTcpListening heard = listenRtlTcp(settings, {}, {});
        const double cpuTaken = threadCpuSeconds() - cpu;
        const double wallTaken = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        if (!heard.failure.empty()) {
            std::fprintf(stderr, "bench_rtltcp: %s\n", heard.failure.c_str());
            status = 1;
            continue;
        }
        const double streamed = double(heard.recording.readings.size()) * heard.recording.intervalS;
        std::printf("%s: %.0f s of 2.4 MS/s read, %.1f times real time on the reader's core (goal 10), %.1f by "
                    "the wall clock\n",
                    span ? "10 kHz span by FFT" : "whole stream", streamed, streamed / cpuTaken, streamed / wallTaken);
    }
    return status;
}
