// The rotator through Hamlib: its network model to a rotctld, or any of its models on a serial
// device. Hamlib's own debug output is off; every call waits at most the timeout.
#pragma once

#include "station/rotatoraddress.h"
#include "station/rotator.h"

#include <chrono>
#include <memory>
#include <string>

// Opened, or Exception: "rotctld 127.0.0.1:4533 に接続できません（Connection refused）".
std::unique_ptr<Rotator> openHamlibRotator(const RotatorAddress &address, std::chrono::milliseconds timeout);
