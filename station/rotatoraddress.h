// Which rotator Hamlib is to open: its model and where it is.
#pragma once

#include <optional>
#include <string>

// Hamlib's model numbers of the two the program names.
inline constexpr int kHamlibDummyRotator = 1;
inline constexpr int kHamlibNetworkRotator = 2;
inline constexpr int kRotctldPort = 4533;

struct RotatorAddress
{
    int model = kHamlibNetworkRotator;
    std::string path = "localhost:4533"; // "HOST:PORT" for the network model, a device otherwise
    int baud = 0;                        // a serial model's speed; 0 for its own
};

// "HOST" or "HOST:PORT" as the network model's address, port 4533 unless given, an IPv6 host in
// brackets ("[::1]:4533"); nothing for a text that is neither.
std::optional<RotatorAddress> readRotatorAddress(const std::string &text);

// "rotctld HOST:PORT", "ローテーター DEVICE", or "ローテーター （Hamlib のモデル 1）" for a model
// without a device, as the messages name it.
std::string rotatorName(const RotatorAddress &address);
