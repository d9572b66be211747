// A TCP connection to a station's server (a rotctld, an rtl_tcp) made within a deadline: the
// name looked up in the background, since the resolver waits for its own timeouts, and each of
// its addresses tried in turn without the system's minutes-long connect timeout.
#pragma once

#include <chrono>
#include <optional>
#include <string>

// "HOST" or "HOST:PORT" (an IPv6 host in brackets, "[::1]:1234") as "HOST:PORT", the port
// given where none is; nothing for a text that is neither.
std::optional<std::string> readHostPort(const std::string &text, int defaultPort);

struct TcpConnection
{
    int socket = -1;         // blocking, close-on-exec; -1 where it failed
    std::string numericPath; // the address that answered, "127.0.0.1:1234", "[::1]:1234"
    std::string failure;     // the reason where it failed
};

// Connected to "HOST:PORT" within the timeout, or the reason; the caller closes the socket.
TcpConnection connectWithin(const std::string &hostPort, std::chrono::milliseconds timeout);
