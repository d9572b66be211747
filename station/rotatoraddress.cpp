// "HOST[:PORT]" read as the network model's address.
#include "station/rotatoraddress.h"

#include "station/tcpconnection.h"

std::optional<RotatorAddress> readRotatorAddress(const std::string &text)
{
    const std::optional<std::string> path = readHostPort(text, kRotctldPort);
    if (!path)
        return std::nullopt;
    return RotatorAddress{kHamlibNetworkRotator, *path, 0};
}

std::string rotatorName(const RotatorAddress &address)
{
    if (address.model == kHamlibNetworkRotator)
        return "rotctld " + address.path;
    // A model without a device (Hamlib's dummy) is named by its number.
    return "ローテーター "
           + (address.path.empty() ? "（Hamlib のモデル " + std::to_string(address.model) + "）" : address.path);
}
