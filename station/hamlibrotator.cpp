// Hamlib's C interface behind the Rotator: rot_init, the port's settings, rot_open (a network
// address tried first within the timeout), and the position calls, each of whose errors is said
// with the address.
#include "station/hamlibrotator.h"

#include "runtime/exceptions.h"
#include "station/tcpconnection.h"

#include <hamlib/rotator.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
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

// Hamlib's own connect to a rotctld waits as long as the system's TCP timeout, minutes for a
// host that drops the packets, and its lookup of the name as long as the resolver's: the
// address is reached first within the link's timeout, and Hamlib is given the one that answered.
std::string reachedWithin(const std::string &path, std::chrono::milliseconds timeout, std::string &reason)
{
    const TcpConnection reached = connectWithin(path, timeout);
    if (reached.socket >= 0)
        ::close(reached.socket);
    reason = reached.failure;
    return reached.numericPath;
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
