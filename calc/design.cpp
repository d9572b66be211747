// The design calculation: input checks in their fixed order, the formulas, the report.
#include "calc/design.h"

#include "calc/geometry.h"
#include "runtime/conversions.h"
#include "runtime/formatting.h"

#include <array>
#include <charconv>
#include <iterator>

namespace {

// More rows than this in the rib table is no table a builder can use. The count is refused
// only past the rounding of its decimal inputs: 1500 / 0.015 is 100000 steps, though the
// double nearest 0.015 lies a hair below it.
constexpr double kMaxRibSteps = 100000;
constexpr double kStepCountRounding = 1e-12;

// The page's gain: the aperture over a half-wave dipole's effective aperture (0.13 λ²) is the
// gain over a dipole, and the dipole's own 2.1 dB over isotropic makes it dBi. Its beamwidth is
// the rule of thumb θ² = 25000 / G (square degrees over that gain).
constexpr double kDipoleApertureSquareWavelengths = 0.13;
constexpr double kDipoleGainDbi = 2.1;
constexpr double kBeamSquareDegrees = 25000;

// The smallest step the table takes for the diameter, as short as it reads back.
std::string smallestStepText(double diameter)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, diameter * 0.5 / kMaxRibSteps).ptr;
    return std::string(text, end);
}

} // namespace

Outcome<ReportLines> DesignCalculation::run(const DesignFields &fields, const MathLibrary &math)
{
    struct Check
    {
        const std::string &text;
        Double &member;
        const char *emptyMessage;
        const char *zeroMessage;
    };
    const std::array<Check, 5> checks{{
        {fields.freq, freq, "周波数を入れて下さい", "周波数がゼロです"},
        {fields.diameter, diameter, "直径を入れて下さい", "直径がゼロです"},
        {fields.efficiency, efficiency, "開口効率を入れて下さい", "開口効率がゼロです"},
        // An empty f/D field has no message of its own.
        {fields.fd, fd, "f/D比がゼロです", "f/D比がゼロです"},
        {fields.step, step, "ステップを入れて下さい", "ステップがゼロです"},
    }};
    for (const Check &check : checks) {
        if (check.text.empty())
            return CheckMessage{check.emptyMessage};
        check.member = StrToFloat(check.text);
        if (check.member == 0)
            return CheckMessage{check.zeroMessage};
    }
    // A negative step never reaches the rim; a tiny one asks for millions of rows.
    if (step < 0)
        return CheckMessage{"ステップが負の値です"};
    if (diameter * 0.5 / step > kMaxRibSteps * (1 + kStepCountRounding))
        return CheckMessage{"ステップが小さすぎます（このパラボラでは " + smallestStepText(diameter.value())
                            + " mm 以上にしてください）"};

    lambda = 300000 / freq;
    radiusInLambda = diameter * 0.5 / lambda;
    gainRatio = radiusInLambda * radiusInLambda * kPagePi * (efficiency / 100) / kDipoleApertureSquareWavelengths;
    gainDbi = 10 * math.log10(gainRatio) + kDipoleGainDbi;
    focus = diameter * fd;

    ReportLines report{
        fillIn("Частота %.2f MHz", freq.value()),
        fillIn("Диам. %.2f mm", diameter.value()),
        fillIn("КИП:      %.2f %", efficiency.value()),
        fillIn("f/D    %.2f ", fd.value()),
        fillIn("Фокус %.2f mm", focus.value()),
        fillIn("Угол р %.2f гр", ApertureAngle(fd, math).value()),
        fillIn("Потери на краю     %.2f db", EdgeLoss(fd, math).value()),
        "",
        fillIn("Усил %.2f dbi", gainDbi.value()),
        fillIn("Уг.3дБ %.2f гр", math.sqrt(kBeamSquareDegrees / gainRatio).value()),
        " ",
        "Ребро(x,y) mm",
    };
    ReportLines ribList = MakeRibTable();
    report.insert(report.end(), std::make_move_iterator(ribList.begin()), std::make_move_iterator(ribList.end()));
    CalcRibLength(math);
    report.push_back(fillIn("Длина ребра %.2f mm", ribLength.value()));
    return report;
}
