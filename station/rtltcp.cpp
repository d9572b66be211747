// The socket read with poll for each block, so that a silent server is said after the timeout
// and a stop heard at once; the stream's time read set against the time it has run, so that a
// reader falling behind is said.
#include "station/rtltcp.h"

#include "station/tcpconnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// What one read takes at most: some 50 ms at 2.4 MS/s.
constexpr std::size_t kReadBytes = 256 * 1024;

// The reader is behind the stream where what it has read is this much less than the time the
// stream has run: a backlog that the socket's buffer and the server's queue hold, and that a
// server like rtl_tcp drops when its queue is full. A moment's delay is no such backlog.
constexpr double kBehindSeconds = 1.0;

class Socket
{
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// A stop is heard this often while the server is silent.
constexpr std::chrono::milliseconds kStopHeardWithin{100};

// Up to `size` bytes as soon as any come; 0 for a closed stream, -1 and errno otherwise,
// ETIMEDOUT after the timeout's silence, ECANCELED where a stop is asked meanwhile.
long readWithin(int fd, std::uint8_t *into, std::size_t size, std::chrono::milliseconds timeout,
                const std::function<bool()> &stopRequested)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            errno = ETIMEDOUT;
            return -1;
        }
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, int(std::min(left, kStopHeardWithin).count()));
        if (ready > 0)
            return ::recv(fd, into, size, 0);
        if (ready < 0 && errno != EINTR)
            return -1;
        if (stopRequested && stopRequested()) {
            errno = ECANCELED;
            return -1;
        }
    }
}

std::string seconds(std::chrono::milliseconds timeout)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::chrono::duration<double>(timeout).count());
    return text;
}

} // namespace

std::array<std::uint8_t, 5> rtlTcpMessage(RtlTcpCommand command, std::uint32_t value)
{
    return {std::uint8_t(command), std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8),
            std::uint8_t(value)};
}

RtlTcpListening listenRtlTcp(const RtlTcpSettings &settings, const std::function<bool()> &stopRequested,
                             const std::function<void(const std::vector<PowerReading> &)> &read)
{
    RtlTcpListening listening;
    const std::string name = rtlTcpName(settings.address);
    IqIntervalPower power(settings.rateHz, settings.intervalS, settings.span);
    NoiseRecording &recording = listening.recording;
    recording.rateHz = settings.rateHz;
    recording.intervalS = power.intervalS();
    recording.bandwidthHz = power.bandwidthHz();

    const TcpConnection connection = connectWithin(settings.address, settings.timeout);
    if (connection.socket < 0) {
        listening.failure = name + " に接続できません（" + connection.failure + "）";
        return listening;
    }
    const Socket socket(connection.socket);
    std::array<std::uint8_t, 12> greeting{};
    for (std::size_t got = 0; got < greeting.size();) {
        const long n = readWithin(socket.fd(), greeting.data() + got, greeting.size() - got, settings.timeout, {});
        if (n <= 0) {
            listening.failure = name + " が挨拶を送ってきません（"
                                + (n == 0 ? std::string("接続が閉じられました") : std::strerror(errno)) + "）";
            return listening;
        }
        got += std::size_t(n);
    }
    if (std::memcmp(greeting.data(), "RTL0", 4) != 0) {
        listening.failure = name + " の挨拶が rtl_tcp のものではありません（RTL0 で始まりません）";
        return listening;
    }
    std::vector<std::array<std::uint8_t, 5>> commands{rtlTcpMessage(RtlTcpCommand::SampleRate, settings.rateHz),
                                                      rtlTcpMessage(RtlTcpCommand::Frequency, settings.tunedHz)};
    if (settings.gainDb) {
        commands.push_back(rtlTcpMessage(RtlTcpCommand::GainMode, 1));
        commands.push_back(rtlTcpMessage(RtlTcpCommand::Gain, std::uint32_t(std::lround(*settings.gainDb * 10))));
    }
    commands.push_back(rtlTcpMessage(RtlTcpCommand::DongleAgc, 0));
    for (const auto &command : commands) {
        if (::send(socket.fd(), command.data(), command.size(), MSG_NOSIGNAL) != long(command.size())) {
            listening.failure = name + " に設定を送れません（" + std::strerror(errno) + "）";
            return listening;
        }
    }

    std::optional<std::chrono::steady_clock::time_point> streamStart;
    const unsigned long long wanted = 2ull * (unsigned long long)(settings.seconds * settings.rateHz);
    std::vector<std::uint8_t> block(kReadBytes);
    for (unsigned long long taken = 0; taken < wanted;) {
        if (stopRequested && stopRequested()) {
            recording.stopped = true;
            break;
        }
        const long n = readWithin(socket.fd(), block.data(),
                                  std::size_t(std::min<unsigned long long>(kReadBytes, wanted - taken)),
                                  settings.timeout, stopRequested);
        if (n < 0 && errno == ECANCELED) {
            recording.stopped = true;
            break;
        }
        if (n <= 0) {
            listening.failure = n == 0 ? name + " が途中で接続を閉じました"
                                : errno == ETIMEDOUT
                                    ? name + " が " + seconds(settings.timeout) + " 秒のあいだ何も送ってきません"
                                    : name + " から読めません（" + std::strerror(errno) + "）";
            recording.stopped = true;
            break;
        }
        taken += (unsigned long long)(n);
        const auto now = std::chrono::steady_clock::now();
        if (!streamStart)
            streamStart = now;
        const double streamedS = double(taken) / 2 / settings.rateHz;
        if (std::chrono::duration<double>(now - *streamStart).count() - streamedS > kBehindSeconds)
            listening.behind = true;
        const std::vector<PowerReading> readings = power.add(block.data(), std::size_t(n));
        if (!readings.empty()) {
            recording.readings.insert(recording.readings.end(), readings.begin(), readings.end());
            if (read)
                read(readings);
        }
    }
    return listening;
}
