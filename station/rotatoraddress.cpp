// "HOST[:PORT]" read as the network model's address.
#include "station/rotatoraddress.h"

std::optional<RotatorAddress> readRotatorAddress(const std::string &text)
{
    const std::size_t colon = text.rfind(':');
    const std::string host = colon == std::string::npos ? text : text.substr(0, colon);
    if (host.empty() || host.find_first_of(" \t/") != std::string::npos)
        return std::nullopt;
    // A colon left in the host is an IPv6 address without its brackets, whose last group would
    // be read as the port.
    if (host.find(':') != std::string::npos && !(host.front() == '[' && host.back() == ']'))
        return std::nullopt;
    int port = kRotctldPort;
    if (colon != std::string::npos) {
        const std::string digits = text.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        port = std::stoi(digits);
        if (port < 1 || port > 65535)
            return std::nullopt;
    }
    return RotatorAddress{kHamlibNetworkRotator, host + ":" + std::to_string(port), 0};
}

std::string rotatorName(const RotatorAddress &address)
{
    if (address.model == kHamlibNetworkRotator)
        return "rotctld " + address.path;
    // A model without a device (Hamlib's dummy) is named by its number.
    return "ローテーター "
           + (address.path.empty() ? "（Hamlib のモデル " + std::to_string(address.model) + "）" : address.path);
}
