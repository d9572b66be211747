// The receiver over rtl_tcp, the small protocol of an RTL-SDR dongle's server (Debian's
// rtl-sdr, and the network sinks of SDR++ and SDRangel): the greeting checked, the tuning sent
// as 5-byte commands, and the IQ stream read into the noise meter's readings, every connect and
// read within a deadline. What was read is kept whatever ends the stream.
#pragma once

#include "physics/iqpower.h"
#include "physics/noisepower.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

inline constexpr int kRtlTcpPort = 1234;

// The commands of the protocol: one byte, then the value as four bytes, most significant first.
enum class RtlTcpCommand : std::uint8_t {
    Frequency = 0x01, // Hz
    SampleRate = 0x02,
    GainMode = 0x03, // 1: manual
    Gain = 0x04,     // tenths of a dB
    DongleAgc = 0x08 // 0: off
};

struct RtlTcpSettings
{
    std::string address; // "HOST:PORT"
    std::uint32_t tunedHz = 0;
    std::uint32_t rateHz = 2400000;
    std::optional<double> gainDb; // the tuner's own automatic gain where none
    double intervalS = 0.5;
    std::optional<IqSpan> span;
    double seconds = 10;                     // of stream to read
    std::chrono::milliseconds timeout{2000}; // to connect, to greet, and the longest silence
};

struct RtlTcpListening
{
    NoiseRecording recording;
    std::string failure; // "rtl_tcp 127.0.0.1:1234 が …": "" where the stream was read to its end or stopped
    bool behind = false; // a second or more of stream left unread: the server may have dropped samples
};

// "rtl_tcp HOST:PORT", as the messages name it.
inline std::string rtlTcpName(const std::string &address)
{
    return "rtl_tcp " + address;
}

// The 5-byte message of a command.
std::array<std::uint8_t, 5> rtlTcpMessage(RtlTcpCommand command, std::uint32_t value);

// Connects, checks the greeting ("RTL0", tuner type, gain count), sends the sample rate, the
// frequency, the gain where given and the dongle's AGC off, then reads `seconds` of stream (or
// until `stopRequested`), telling `read` the readings of each block as they come.
RtlTcpListening listenRtlTcp(const RtlTcpSettings &settings, const std::function<bool()> &stopRequested,
                             const std::function<void(const std::vector<PowerReading> &)> &read);
