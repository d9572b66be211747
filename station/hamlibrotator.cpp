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
#include <optional>

namespace {

// Hamlib's words for an error code, without the line break it ends them with.
std::string reasonOf(int code)
{
    std::string reason = rigerror2(code);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    return reason;
}

// Hamlib's own connect to a rotctld waits as long as the system's TCP timeout, minutes for a
// host that drops the packets: the address is tried first, within the link's timeout. The
// reason where it cannot be reached; nothing where it can.
std::optional<std::string> unreachableWithin(const std::string &path, std::chrono::milliseconds timeout)
{
    const std::size_t colon = path.rfind(':');
    std::string host = path.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::string port = path.substr(colon + 1);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (const int error = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); error != 0)
        return std::string(::gai_strerror(error));
    std::string reason = "no address";
    for (const addrinfo *a = found; a; a = a->ai_next) {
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
        if (error == 0) {
            ::freeaddrinfo(found);
            return std::nullopt;
        }
        reason = std::strerror(error);
    }
    ::freeaddrinfo(found);
    return reason;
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
    if (address.model != kHamlibDummyRotator)
        settled = settled && set("rot_pathname", address.path);
    if (address.baud > 0)
        settled = settled && set("serial_speed", std::to_string(address.baud));
    if (!settled) {
        rot_cleanup(rot);
        throw Exception(name + " の設定を Hamlib が受け付けません");
    }
    if (address.model == kHamlibNetworkRotator) {
        if (const std::optional<std::string> reason = unreachableWithin(address.path, timeout)) {
            rot_cleanup(rot);
            throw Exception(name + " に接続できません（" + *reason + "）");
        }
    }
    const int opened = rot_open(rot);
    if (opened != RIG_OK) {
        rot_cleanup(rot);
        throw Exception(name + " に接続できません（" + reasonOf(opened) + "）");
    }
    return std::make_unique<HamlibRotator>(rot, name);
}
