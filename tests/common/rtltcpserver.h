// An rtl_tcp server on a free loopback port for the tests: its greeting (or another), the
// commands it receives recorded, then stretches of Gaussian I/Q noise of set levels quantised to
// 8 bits about 127.4, sent at the stream's own pace; after the last stretch it falls silent with
// the connection open, or closes it. Or, after them, noise whose level a function gives as it
// goes, for a simulated station.
#pragma once

#include "loopbackport.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

class TestRtlTcpServer
{
public:
    struct Stretch
    {
        double seconds = 1;
        double sigmaLsb = 8; // of I and of Q, in steps of the 8-bit converter
    };
    enum class After { Silence, Close };
    struct Script
    {
        std::array<std::uint8_t, 12> greeting{'R', 'T', 'L', '0', 0, 0, 0, 5, 0, 0, 0, 29};
        std::vector<Stretch> stretches;
        After after = After::Silence;
        double rateHz = 240000; // the stream's samples a second, sent at that pace
        // After the stretches, noise whose level this gives for each 10 ms, until the server
        // ends or is told to fall silent.
        std::function<double()> level;
    };

    explicit TestRtlTcpServer(Script script) : script_(std::move(script))
    {
        listener_ = listenOnLoopback(port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~TestRtlTcpServer()
    {
        quit_ = true;
        thread_.join();
        ::close(listener_);
    }
    TestRtlTcpServer(const TestRtlTcpServer &) = delete;
    TestRtlTcpServer &operator=(const TestRtlTcpServer &) = delete;

    int port() const { return port_; }
    // No more stream, the connection left open: a stalled receiver.
    void fallSilent() { silent_ = true; }
    // The 5-byte messages received so far.
    std::vector<std::array<std::uint8_t, 5>> commands() const
    {
        const std::lock_guard lock(mutex_);
        std::vector<std::array<std::uint8_t, 5>> all;
        for (std::size_t i = 0; i + 5 <= received_.size(); i += 5)
            all.push_back({received_[i], received_[i + 1], received_[i + 2], received_[i + 3], received_[i + 4]});
        return all;
    }

private:
    void serve()
    {
        pollfd waiting{listener_, POLLIN, 0};
        while (!quit_ && ::poll(&waiting, 1, 50) == 0) {
        }
        if (quit_)
            return;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        ::send(client, script_.greeting.data(), script_.greeting.size(), MSG_NOSIGNAL);
        std::mt19937_64 random(12345);
        std::normal_distribution<double> gauss;
        const auto start = std::chrono::steady_clock::now();
        double sentSeconds = 0;
        std::vector<std::uint8_t> chunk;
        for (const Stretch &stretch : script_.stretches) {
            // 10 ms of stream at a time, sent when the stream's clock reaches it.
            const long total = std::lround(stretch.seconds * script_.rateHz);
            const long perChunk = std::max(1L, std::lround(script_.rateHz / 100));
            for (long done = 0; done < total && !quit_;) {
                const long n = std::min(perChunk, total - done);
                chunk.resize(std::size_t(2 * n));
                for (std::uint8_t &byte : chunk)
                    byte = std::uint8_t(std::clamp(std::lround(127.4 + stretch.sigmaLsb * gauss(random)), 0L, 255L));
                if (::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) {
                    ::close(client);
                    return;
                }
                done += n;
                sentSeconds += double(n) / script_.rateHz;
                receive(client);
                std::this_thread::sleep_until(start + std::chrono::duration<double>(sentSeconds));
            }
        }
        while (script_.level && !quit_ && !silent_) {
            const long n = std::max(1L, std::lround(script_.rateHz / 100));
            const double sigma = script_.level();
            chunk.resize(std::size_t(2 * n));
            for (std::uint8_t &byte : chunk)
                byte = std::uint8_t(std::clamp(std::lround(127.4 + sigma * gauss(random)), 0L, 255L));
            if (::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) {
                ::close(client);
                return;
            }
            sentSeconds += double(n) / script_.rateHz;
            receive(client);
            std::this_thread::sleep_until(start + std::chrono::duration<double>(sentSeconds));
        }
        if (script_.after == After::Silence) {
            while (!quit_) {
                receive(client);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        ::close(client);
    }

    void receive(int client)
    {
        std::uint8_t bytes[256];
        for (long n; (n = ::recv(client, bytes, sizeof bytes, MSG_DONTWAIT)) > 0;) {
            const std::lock_guard lock(mutex_);
            received_.insert(received_.end(), bytes, bytes + n);
        }
    }

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> quit_{false};
    std::atomic<bool> silent_{false};
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> received_;
    std::thread thread_;
};
