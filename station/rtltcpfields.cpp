// Each field read within its bounds, the tuning worked out from the sky and the oscillator.
#include "station/rtltcpfields.h"

#include "calc/fieldnumber.h"
#include "physics/iqspan.h"
#include "runtime/formatting.h"
#include "station/tcpconnection.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <tuple>

namespace {

// Turns the receiver's text fields into the settings that listenRtlTcp takes. readRtlTcpFields
// checks them one after another and returns the message of the first that fails, so settings come
// back only when the whole set passes. The order matters: the sky frequency less the oscillator's
// gives the tuned one, and the sample rate bounds the span and its offset. The interval and the
// length are copied as the caller gives them, without a check here.
std::string orDefault(const std::string &text, const char *otherwise)
{
    return text.empty() ? std::string(otherwise) : text;
}

std::string mhzText(double mhz)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", mhz);
    return text;
}

} // namespace

Outcome<RtlTcpSettings> readRtlTcpFields(const RtlTcpFields &fields, double intervalS, double seconds)
{
    RtlTcpSettings settings;
    settings.intervalS = intervalS;
    settings.seconds = seconds;
    const std::optional<std::string> address = readHostPort(fields.address, kRtlTcpPort);
    if (!address)
        return CheckMessage{"rtl_tcp のアドレスは HOST か HOST:PORT で入れてください"};
    settings.address = *address;
    double sky = 0;
    double lo = 0;
    double rate = 0;
    // The three tuples must deduce to one type for the list to compile, so a bound written as 0
    // instead of 0.0 breaks it. The last element points to the double that receives the number.
    for (const auto &[text, low, high, withLow, message, value] :
         {std::tuple{fields.skyMhz, 0.0, 1e6, false, "周波数は MHz で 0 より大きく 1000000 までの数を入れてください",
                     &sky},
          std::tuple{orDefault(fields.loMhz, "0"), 0.0, 1e6, true,
                     "局部発振器の周波数は MHz で 0 から 1000000 までの数を入れてください", &lo},
          std::tuple{orDefault(fields.rateHz, "2400000"), 225001.0, 3200000.0, true,
                     "サンプルレートは Hz で 225001〜300000 か 900001〜3200000 の整数を入れてください", &rate}}) {
        if (std::optional<CheckMessage> problem = readNumberIn(text, low, high, withLow, message, *value))
            return *problem;
    }
    // The dongle's converter takes whole rates in two ranges only.
    if (rate != std::floor(rate) || (rate > 300000 && rate <= 900000))
        return CheckMessage{"サンプルレートは Hz で 225001〜300000 か 900001〜3200000 の整数を入れてください"};
    settings.rateHz = std::uint32_t(rate);
    // Rounded because the product can fall just below a whole Hz, which the cast would cut off. A
    // sky of 10368 MHz and an oscillator of 10224 give 144000000 Hz. A sky below the oscillator
    // comes out negative and is refused.
    const double tunedHz = std::round((sky - lo) * 1e6);
    if (!(tunedHz > 0) || tunedHz > double(std::numeric_limits<std::uint32_t>::max()))
        return CheckMessage{"周波数 " + mhzText(sky) + " MHz から局部発振器 " + mhzText(lo) + " MHz を引いた "
                            + mhzText(sky - lo)
                            + " MHz には rtl_tcp で合わせられません（0 より大きく 4294.967295 MHz まで）"};
    settings.tunedHz = std::uint32_t(tunedHz);
    // Left empty, gainDb stays unset and listenRtlTcp sends no gain command.
    if (!fields.gainDb.empty()) {
        double gain = 0;
        if (std::optional<CheckMessage> problem
            = readNumberIn(fields.gainDb, 0, 60, true, "利得は dB で 0 から 60 までの数を入れてください", gain))
            return *problem;
        settings.gainDb = gain;
    }
    // Without a width the offset is not even read, so a bad offset alone brings no message.
    if (!fields.spanHz.empty()) {
        IqSpan span;
        if (std::optional<CheckMessage> problem
            = readNumberIn(fields.spanHz, 0, rate, false,
                           "帯域の幅は Hz で 0 より大きくサンプルレートまでの数を入れてください", span.widthHz))
            return *problem;
        if (std::optional<CheckMessage> problem
            = readNumberIn(orDefault(fields.offsetHz, "0"), -rate / 2, rate / 2, true,
                           "帯域の中心はサンプルレートの半分までのずれを Hz で入れてください", span.offsetHz))
            return *problem;
        // Both edges must lie in the stream. At a rate of 2400000 and an offset of 1000000, a
        // width of 400000 just reaches 1200000 and passes, while 500000 reaches 1250000 and is
        // refused.
        if (std::abs(span.offsetHz) + span.widthHz / 2 > rate / 2)
            return CheckMessage{"帯域（中心 " + fixedDecimals(span.offsetHz, 0) + " Hz、幅 "
                                + fixedDecimals(span.widthHz, 0) + " Hz）がストリームの ±" + fixedDecimals(rate / 2, 0)
                                + " Hz の外にはみ出します"};
        // A span too narrow for the finest transform holds no bin beside the DC's.
        if (iqSpanLayout(rate, span).bins.empty())
            return CheckMessage{
                "帯域（中心 " + fixedDecimals(span.offsetHz, 0) + " Hz、幅 " + fixedDecimals(span.widthHz, 0)
                + " Hz）にはスペクトルの区分が一つも入りません: もっと広くするか、中心を同調周波数から離してください"};
        settings.span = span;
    }
    return settings;
}
