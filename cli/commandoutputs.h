// What the commands that draw, download, read sound, keep the measurement log, turn the rotator
// or listen to a receiver do through Qt, libcurl, libsndfile, Hamlib and FFTW. It lives in a module of its own
// (zorvan-calc-outputs.so) that only those commands load, so that the calculations start without mapping those
// libraries. Each capability has its own small interface; every failure is thrown as Exception, or returned as the
// callee's own does.
#pragma once

#include "calc/band.h"
#include "calc/dishfit.h"
#include "calc/dishprofile.h"
#include "calc/gtseries.h"
#include "calc/ribtemplate.h"
#include "fetch/fluxfetch.h"
#include "physics/noisepower.h"
#include "station/rotator.h"
#include "station/rotatoraddress.h"
#include "station/rtltcp.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DrawingOutputs
{
public:
    virtual ~DrawingOutputs() = default;
    // PDF pages on "a4" or "letter" paper, or one SVG sheet, by the file's extension.
    virtual void writeRibTemplate(const RibTemplate &rib, const std::string &paper, const std::string &path) const = 0;
    // PNG or SVG by the file's extension, as the window saves them.
    virtual void writeProfile(const DishProfile &profile, const std::string &path) const = 0;
    virtual void writeDishFit(const DishFit &fit, const std::string &path) const = 0;
};

class LogOutputs
{
public:
    virtual ~LogOutputs() = default;
    virtual void saveToLog(const SeriesResult &series, const std::vector<SeriesReading> &readings,
                           const std::string &note) const = 0;
    // The log newest first, with a band only the records within 5 % of it.
    virtual std::vector<std::string> logTable(std::optional<Band> band) const = 0;
    virtual std::string logCsv(std::optional<Band> band) const = 0;
};

class NetworkOutputs
{
public:
    virtual ~NetworkOutputs() = default;
    // fetchFlux of fetch/fluxfetch.h.
    virtual FluxFetch fetchFlux(const std::vector<std::string> &addresses,
                                const std::function<bool(const std::string &)> &usable,
                                const FluxFetchSettings &settings) const = 0;
};

class SoundOutputs
{
public:
    virtual ~SoundOutputs() = default;
    // readNoiseFile of audio/noisefile.h.
    virtual Outcome<NoiseRecording> readNoiseFile(const std::string &path, double intervalS,
                                                  std::optional<AudioBand> band) const = 0;
    // The sound card named (its description), or the default input, read as the noise meter's
    // window reads it for `seconds` or until `stopRequested`, telling `read` (where given) each
    // block of readings as it comes; Exception where there is no input or it cannot start.
    virtual NoiseRecording
    listenSoundCard(const std::optional<std::string> &device, double intervalS, std::optional<AudioBand> band,
                    double seconds, const std::function<bool()> &stopRequested,
                    const std::function<void(const std::vector<PowerReading> &)> &read) const = 0;
};

class RotatorOutputs
{
public:
    virtual ~RotatorOutputs() = default;
    // openHamlibRotator of station/hamlibrotator.h.
    virtual std::unique_ptr<Rotator> openRotator(const RotatorAddress &address,
                                                 std::chrono::milliseconds timeout) const = 0;
};

class ReceiverOutputs
{
public:
    virtual ~ReceiverOutputs() = default;
    // listenRtlTcp of station/rtltcp.h, whose power readings need FFTW.
    virtual RtlTcpListening listenRtlTcp(const RtlTcpSettings &settings, const std::function<bool()> &stopRequested,
                                         const std::function<void(const std::vector<PowerReading> &)> &read) const = 0;
};

// What the module gives: one of each.
struct CommandOutputs
{
    const DrawingOutputs &drawings;
    const LogOutputs &log;
    const NetworkOutputs &network;
    const SoundOutputs &sound;
    const RotatorOutputs &rotators;
    const ReceiverOutputs &receivers;
};

// Gives the outputs when a command first needs them.
using CommandOutputsSource = std::function<const CommandOutputs &()>;
