// The lookup by getaddrinfo_a, the connects non-blocking with poll, and the socket made blocking
// again for its reader, which keeps its own deadlines.
#include "station/tcpconnection.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>

std::optional<std::string> readHostPort(const std::string &text, int defaultPort)
{
    const std::size_t colon = text.rfind(':');
    const std::string host = colon == std::string::npos ? text : text.substr(0, colon);
    if (host.empty() || host.find_first_of(" \t/") != std::string::npos)
        return std::nullopt;
    // A colon left in the host is an IPv6 address without its brackets, whose last group would
    // be read as the port.
    if (host.find(':') != std::string::npos && !(host.front() == '[' && host.back() == ']'))
        return std::nullopt;
    int port = defaultPort;
    if (colon != std::string::npos) {
        const std::string digits = text.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        port = std::stoi(digits);
        if (port < 1 || port > 65535)
            return std::nullopt;
    }
    return host + ":" + std::to_string(port);
}

namespace {

// A name looked up in the background, so that its wait can end at the timeout: the system's
// resolver waits for its own (seconds a server, and servers in turn). A lookup that cannot be
// cancelled still writes into its request, which is therefore left to it.
struct Lookup
{
    std::string host, port;
    addrinfo hints{};
    gaicb request{};
};

// The host's addresses, or nothing and the reason.
addrinfo *resolvedWithin(const std::string &host, const std::string &port, std::chrono::milliseconds timeout,
                         std::string &reason)
{
    auto lookup = std::make_unique<Lookup>(Lookup{host, port, {}, {}});
    lookup->hints.ai_socktype = SOCK_STREAM;
    lookup->request.ar_name = lookup->host.c_str();
    lookup->request.ar_service = lookup->port.c_str();
    lookup->request.ar_request = &lookup->hints;
    gaicb *list[] = {&lookup->request};
    if (const int error = ::getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr); error != 0) {
        reason = ::gai_strerror(error);
        return nullptr;
    }
    const auto lookupEnds = std::chrono::steady_clock::now() + timeout;
    while (::gai_error(&lookup->request) == EAI_INPROGRESS) {
        const auto left
            = std::chrono::duration_cast<std::chrono::nanoseconds>(lookupEnds - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        const timespec wait{time_t(left.count() / 1000000000), long(left.count() % 1000000000)};
        ::gai_suspend(list, 1, &wait);
    }
    if (::gai_error(&lookup->request) == EAI_INPROGRESS) {
        if (::gai_cancel(&lookup->request) == EAI_NOTCANCELED)
            lookup.release();
        char said[96];
        std::snprintf(said, sizeof said, "%s の名前が %.1f 秒のうちに引けません", host.c_str(),
                      std::chrono::duration<double>(timeout).count());
        reason = said;
        return nullptr;
    }
    if (const int error = ::gai_error(&lookup->request); error != 0) {
        reason = ::gai_strerror(error);
        return nullptr;
    }
    return lookup->request.ar_result;
}

// The numeric HOST:PORT of an address, IPv6 in brackets, as Hamlib reads it.
std::string numericPath(const addrinfo &a)
{
    char host[NI_MAXHOST];
    char port[NI_MAXSERV];
    if (::getnameinfo(a.ai_addr, a.ai_addrlen, host, sizeof host, port, sizeof port, NI_NUMERICHOST | NI_NUMERICSERV)
        != 0)
        return {};
    char path[NI_MAXHOST + NI_MAXSERV + 4];
    std::snprintf(path, sizeof path, a.ai_family == AF_INET6 ? "[%s]:%s" : "%s:%s", host, port);
    return path;
}

} // namespace

TcpConnection connectWithin(const std::string &hostPort, std::chrono::milliseconds timeout)
{
    TcpConnection connection;
    const std::size_t colon = hostPort.rfind(':');
    std::string host = hostPort.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    addrinfo *found = resolvedWithin(host, hostPort.substr(colon + 1), timeout, connection.failure);
    if (!found)
        return connection;
    connection.failure = "no address";
    for (const addrinfo *a = found; a && connection.socket < 0; a = a->ai_next) {
        const int probe = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (probe < 0)
            continue;
        int error = ::connect(probe, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        if (error == EINPROGRESS) {
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd waiting{probe, POLLOUT, 0};
            const int ready = ::poll(&waiting, 1, int(std::max<long long>(0, left.count())));
            socklen_t length = sizeof error;
            if (ready == 1)
                ::getsockopt(probe, SOL_SOCKET, SO_ERROR, &error, &length);
            else
                error = ready == 0 ? ETIMEDOUT : errno;
        }
        if (error != 0) {
            ::close(probe);
            connection.failure = std::strerror(error);
            continue;
        }
        ::fcntl(probe, F_SETFL, ::fcntl(probe, F_GETFL) & ~O_NONBLOCK);
        connection.socket = probe;
        connection.numericPath = numericPath(*a);
        connection.failure.clear();
    }
    ::freeaddrinfo(found);
    return connection;
}
