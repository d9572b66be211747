// Hamlib's C interface behind the Rotator: rot_init, the port's settings, rot_open (a network
// address tried first within the timeout), and the position calls, each of whose errors is said
// with the address.
#include "station/hamlibrotator.h"

#include "runtime/exceptions.h"

#include <hamlib/rotator.h>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

// Hamlib's words for an error code, without the line break it ends them with.
std::string reasonOf(int code)
{
    std::string reason = rigerror2(code);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    return reason;
}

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
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (::gai_error(&lookup->request) == EAI_INPROGRESS) {
        const auto left
            = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now());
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

// Hamlib's own connect to a rotctld waits as long as the system's TCP timeout, minutes for a
// host that drops the packets, and its lookup of the name as long as the resolver's: the name
// is looked up and the address tried first, within the link's timeout, and Hamlib is given
// the address that answered. That address, or "" and the reason it cannot be reached.
std::string reachedWithin(const std::string &path, std::chrono::milliseconds timeout, std::string &reason)
{
    const std::size_t colon = path.rfind(':');
    std::string host = path.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    addrinfo *found = resolvedWithin(host, path.substr(colon + 1), timeout, reason);
    if (!found)
        return {};
    reason = "no address";
    std::string reached;
    for (const addrinfo *a = found; a && reached.empty(); a = a->ai_next) {
        const int probe = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (probe < 0)
            continue;
        int error = ::connect(probe, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        if (error == EINPROGRESS) {
            pollfd waiting{probe, POLLOUT, 0};
            const int ready = ::poll(&waiting, 1, int(timeout.count()));
            socklen_t length = sizeof error;
            if (ready == 1)
                ::getsockopt(probe, SOL_SOCKET, SO_ERROR, &error, &length);
            else
                error = ready == 0 ? ETIMEDOUT : errno;
        }
        ::close(probe);
        if (error == 0)
            reached = numericPath(*a);
        else
            reason = std::strerror(error);
    }
    ::freeaddrinfo(found);
    return reached;
}

class HamlibRotator : public Rotator
{
public:
    HamlibRotator(ROT *rot, std::string name) : rot_(rot), name_(std::move(name)) {}
    ~HamlibRotator() override
    {
        rot_close(rot_);
        rot_cleanup(rot_);
    }
    HamlibRotator(const HamlibRotator &) = delete;
    HamlibRotator &operator=(const HamlibRotator &) = delete;

    RotatorRange range() const override
    {
        const rot_state &state = rot_->state;
        return {state.min_az, state.max_az, state.min_el, state.max_el};
    }

    RotatorPosition position() override
    {
        azimuth_t az = 0;
        elevation_t el = 0;
        check(rot_get_position(rot_, &az, &el), "位置を読めません");
        const RotatorPosition read{az, el};
        // Hamlib takes some garbage answers for a position: one outside the range is not believed.
        if (!std::isfinite(read.azimuth) || !std::isfinite(read.elevation) || !range().holds(read)) {
            char figures[64];
            std::snprintf(figures, sizeof figures, "AZ= %.1f EL= %.1f", read.azimuth, read.elevation);
            throw Exception(name_ + " の答えた位置 " + figures + " はローテーターの範囲の外で、信じられません");
        }
        return read;
    }

    void moveTo(const RotatorPosition &target) override
    {
        check(rot_set_position(rot_, azimuth_t(target.azimuth), elevation_t(target.elevation)), "動かせません");
    }

    void stop() override { check(rot_stop(rot_), "止められません"); }

private:
    void check(int code, const char *what) const
    {
        if (code != RIG_OK)
            throw Exception(name_ + " を" + what + "（" + reasonOf(code) + "）");
    }

    ROT *rot_;
    std::string name_;
};

} // namespace

std::unique_ptr<Rotator> openHamlibRotator(const RotatorAddress &address, std::chrono::milliseconds timeout)
{
    rig_set_debug(RIG_DEBUG_NONE);
    const std::string name = rotatorName(address);
    ROT *rot = rot_init(rot_model_t(address.model));
    if (!rot)
        throw Exception("ローテーターのモデル " + std::to_string(address.model) + " は Hamlib にありません");
    // Hamlib's own settings of the port, by name; no retries, so that a rotator that does not
    // answer is said within the one timeout.
    const auto set = [rot](const char *name, const std::string &value) {
        return rot_set_conf(rot, rot_token_lookup(rot, name), value.c_str()) == RIG_OK;
    };
    bool settled = set("timeout", std::to_string(timeout.count())) && set("retry", "0");
    std::string path = address.path;
    if (address.model == kHamlibNetworkRotator) {
        std::string reason;
        path = reachedWithin(address.path, timeout, reason);
        if (path.empty()) {
            rot_cleanup(rot);
            throw Exception(name + " に接続できません（" + reason + "）");
        }
    }
    if (address.model != kHamlibDummyRotator)
        settled = settled && set("rot_pathname", path);
    if (address.baud > 0)
        settled = settled && set("serial_speed", std::to_string(address.baud));
    if (!settled) {
        rot_cleanup(rot);
        throw Exception(name + " の設定を Hamlib が受け付けません");
    }
    const int opened = rot_open(rot);
    if (opened != RIG_OK) {
        rot_cleanup(rot);
        throw Exception(name + " に接続できません（" + reasonOf(opened) + "）");
    }
    return std::make_unique<HamlibRotator>(rot, name);
}
