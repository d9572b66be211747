// A recording read for its noise power: a sound file through libsndfile, interval by
// interval, mono or its left channel, with no Qt.
#pragma once

#include "calc/outcome.h"
#include "physics/noisepower.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// `goOn` is told the share read so far (0 to 1) now and then and stops the reading by giving
// false. The message: a file that is no sound, an empty one, one shorter than two intervals, a
// sample rate above a sound card's 768 kHz, a band beyond half the sample rate. A path that is
// no regular file, or cannot be opened, raises Exception with the path and the system's reason.
Outcome<NoiseRecording> readNoiseFile(const std::string &path, double intervalS, std::optional<AudioBand> band,
                                      const std::function<bool(double share)> &goOn = {});

// The same of a sound file's bytes in memory (libsndfile's virtual I/O), named for the messages.
Outcome<NoiseRecording> readNoiseBytes(std::string_view bytes, const std::string &name, double intervalS,
                                       std::optional<AudioBand> band);
