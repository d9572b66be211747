// The station budget against published worked figures, read backwards to its own inputs, and
// its checks; the receiver's hot/cold measurement likewise.
#include "calc/budget.h"
#include "physics/constants.h"
#include "physics/radio.h"
#include "physics/sunnoise.h"
#include "testsupport.h"

#include <cmath>
#include <cstdio>

namespace {

// Runs text fields through the budget and Y-factor calculations and compares the numbers, the
// report lines or the refusal message that come back. Tests that expect a result go through
// budgetOf, while those that expect a refusal call the calculation themselves. The backward test
// feeds a forward result in again as a measurement, and for that the numbers are written with 17
// significant digits, enough for a double to survive the trip through text unchanged.
std::string exact(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// For fields that must calculate: a refusal ends the whole test program with its message instead
// of failing one row, so it is no use for testing the refusals themselves.
BudgetResult budgetOf(const BudgetFields &fields)
{
    const Outcome<BudgetResult> outcome = calculateBudget(fields);
    if (const auto *message = std::get_if<CheckMessage>(&outcome))
        qFatal("%s", message->text.c_str());
    return std::get<BudgetResult>(outcome);
}

// The dish the design page starts with, a 0.5 dB preamplifier behind 0.2 dB of cable.
BudgetFields startDish()
{
    // The efficiency and the feed are left unset, so tests built on this dish also rest on what
    // the calculation assumes for them: 55 % and 15 K of ground.
    BudgetFields fields;
    fields.mhz = "1296";
    fields.diameterMm = "3000";
    fields.noiseFigureDb = "0.5";
    fields.lossDb = "0.2";
    fields.fluxSfu = "106";
    return fields;
}

// As a QStringList the report can be compared by QCOMPARE, searched for one line and joined for a
// failure message.
QStringList qlines(const ReportLines &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list;
}

} // namespace

// Qt Test pairs a test with its table by name alone, so a slot and its _data slot have to be
// renamed together.
class TestBudget : public QObject
{
    Q_OBJECT

private slots:
    void publishedFigures_data();
    void publishedFigures();
    void reportOfAYagi();
    void sunNoiseOfAGtFigure();
    void aWiderFeedSeesMoreGround();
    void readBackwardsGivesItsOwnInputs();
    void accuracy_data();
    void accuracy();
    void checks_data();
    void checks();
    void yFactor_data();
    void yFactor();
    void yFactorChecks_data();
    void yFactorChecks();
};

// The << values of a row follow the order of the columns, and their types must be those of the
// columns and of the QFETCH calls.
void TestBudget::publishedFigures_data()
{
    QTest::addColumn<QString>("mhz");
    QTest::addColumn<QString>("gain");
    QTest::addColumn<QString>("tsys");
    QTest::addColumn<QString>("flux");
    QTest::addColumn<double>("sunK");
    QTest::addColumn<double>("sunNoiseDb");
    // A 435 MHz Yagi array of 17.14 dBi with 142 K at 42 sfu: some 298 K of sun, 4.91 dB.
    QTest::newRow("435 MHz Yagi") << "435" << "17.14" << "142" << "42" << 297.6 << 4.91;
    // G/T 12.22 dB/K at 1296 MHz and 106 sfu: 14.5 dB, whatever gain and noise make the ratio.
    QTest::newRow("1296 MHz, G/T 12.22") << "1296" << "32.22" << "100" << "106" << 2725.3 << 14.51;
    // Gain and noise are both 2 dB lower: 100 K / 10^0.2 = 63.0957 K. The sun's share falls from
    // 2725.3 K to 1719.5 K, yet over T_sys it stays 27.25, and 10·log(1 + 27.25) is 14.51 dB
    // again.
    QTest::newRow("the same G/T otherwise") << "1296" << "30.22" << "63.0957" << "106" << 1719.5 << 14.51;
}

void TestBudget::publishedFigures()
{
    QFETCH(QString, mhz);
    QFETCH(QString, gain);
    QFETCH(QString, tsys);
    QFETCH(QString, flux);
    QFETCH(double, sunK);
    QFETCH(double, sunNoiseDb);
    BudgetFields fields;
    fields.mhz = str(mhz);
    fields.gainDbi = str(gain);
    fields.systemK = str(tsys);
    fields.fluxSfu = str(flux);
    const Budget budget = budgetOf(fields).budget;
    QVERIFY2(std::abs(budget.sunK - sunK) < 0.5, qPrintable(QString::number(budget.sunK)));
    // The expected figures have two decimals, so they may be off by 0.005 dB from rounding alone;
    // the limit is just above that.
    QVERIFY2(std::abs(budget.sunNoiseDb - sunNoiseDb) < 0.006, qPrintable(QString::number(budget.sunNoiseDb)));
    QCOMPARE(budget.sunSizeK, 1.0); // no dish, no beam to compare the sun with
    QVERIFY(!budget.beamwidthDeg);
}

void TestBudget::reportOfAYagi()
{
    BudgetFields fields;
    fields.mhz = "435";
    fields.gainDbi = "17.14";
    fields.systemK = "142";
    fields.fluxSfu = "42";
    // The whole report, in order. The sky and ground lines appear although T_sys was given
    // outright, and they don't alter it: G/T is 17.14 − 10·log 142 = −4.38 dB/K.
    QCOMPARE(qlines(budgetOf(fields).lines),
             (QStringList{"Усил 17.14 dbi", "K 1.000", "Tнеба 23.9 K", "Tземли 15.0 K", "Tсист 142.0 K",
                          "G/T -4.38 db/k", "Tсолнца 297.6 K", "Шум Солнца 4.91 db"}));
}

void TestBudget::sunNoiseOfAGtFigure()
{
    // The budget's forward sun noise and the G/T record's formula read forward are one model.
    BudgetFields fields;
    fields.mhz = "1296";
    fields.gainDbi = "32.22";
    fields.systemK = "100";
    fields.fluxSfu = "106";
    // 32.22 dBi less 10·log 100 = 20 dB is the 12.22 dB/K given here. The wavelength is in metres,
    // hence the frequency in Hz.
    const double y = yOfGtRatio(ratioOfDecibels(12.22), 106, kSpeedOfLightMPerS / 1296e6, kExactSunNoise);
    // The limit is relative to y, so it demands nine digits or so whatever the size of the ratio.
    QVERIFY(std::abs(budgetOf(fields).budget.y - y) < 1e-9 * y);
}

// Follows the spillover of a cos^q feed: a smaller q is a wider pattern, which puts more of its
// power past the rim and onto the warm ground.
void TestBudget::aWiderFeedSeesMoreGround()
{
    BudgetFields wide = startDish();
    // The f/D sets the angle at which the feed sees the rim, so the feed's pattern needs it beside
    // q.
    wide.fd = "0.45";
    wide.q = "2";
    BudgetFields narrow = wide;
    narrow.q = "8";
    const Budget w = budgetOf(wide).budget;
    const Budget n = budgetOf(narrow).budget;
    QVERIFY(w.groundK > n.groundK);
    // Half of 290 K would mean that about half the feed's power misses the dish, far too much for
    // this one.
    QVERIFY(w.groundK < 0.5 * 290);
    QCOMPARE(budgetOf(startDish()).budget.groundK, 15.0); // no feed modelled
    // The feed by its −10 dB beamwidth is the same feed by its q.
    BudgetFields byBeamwidth = wide;
    // q is cleared so that the beamwidth is the only description of the feed's pattern.
    byBeamwidth.q.reset();
    byBeamwidth.bw10 = "150";
    QVERIFY(budgetOf(byBeamwidth).budget.groundK > n.groundK);
}

// Closes the loop: the forward budget's own sun and ground readings, given as measurements, must
// return the efficiency and T_sys it started from. A second pass with half the sun's rise shows
// how a shortfall is shared out.
void TestBudget::readBackwardsGivesItsOwnInputs()
{
    const Budget forward = budgetOf(startDish()).budget;
    const double tsys = forward.system.totalK;
    // A plausibility check on the starting point: 0.5 dB and 0.2 dB make 0.7 dB, about 51 K, and
    // sky and ground come on top.
    QVERIFY(tsys > 50 && tsys < 80);
    // The sun noise it predicts, as measured; the ground against cold sky that its T_sys gives.
    BudgetFields back = startDish();
    // Fewer digits here would round the input and break the 1e-9 limits below.
    back.measuredDb = exact(forward.sunNoiseDb);
    // Turned to the ground, the antenna sees room temperature in place of the sky, so T_sys loses
    // skyK and gains kRoomTemperatureK; cold sky is the plain T_sys below the line.
    back.groundYDb = exact(decibels((kRoomTemperatureK + tsys - forward.skyK) / tsys));
    const BudgetResult result = budgetOf(back);
    // startDish() sets no efficiency, so 0.55 is the value the calculation takes for an empty
    // field.
    QVERIFY(std::abs(result.budget.measured->efficiency - 0.55) < 1e-9);
    QVERIFY(std::abs(result.budget.measured->systemK - tsys) < 1e-9 * tsys);
    QVERIFY(std::abs(result.budget.measured->differenceDb) < 1e-9);
    QVERIFY(std::abs(*result.budget.groundSystemK - tsys) < 1e-9 * tsys);
    // The ground reading gives T_sys and the sun's rise over it then gives the gain, so this
    // efficiency needs both measurements.
    QVERIFY(std::abs(*result.budget.sunAndGroundEfficiency - 0.55) < 1e-9);
    const QStringList lines = qlines(result.lines);
    char tsysLine[64];
    // T_sys isn't a round number, so its expected text is made from the forward result with the
    // one decimal that the report shows.
    std::snprintf(tsysLine, sizeof tsysLine, "%.1f K", tsys);
    for (const QString &expected :
         {QStringLiteral("Разница 0.00 db"), QStringLiteral("КИП по измерению 55.0 %"),
          "Tсист по измерению " + QString::fromLatin1(tsysLine), "Tсист по земле " + QString::fromLatin1(tsysLine),
          QStringLiteral("КИП по Солнцу и земле 55.0 %")})
        QVERIFY2(lines.contains(expected), qPrintable(expected + " in " + lines.join(" | ")));

    // Half the sun's rise: half the gain if the noise is as modelled, or twice the noise if
    // the gain is, and 3 dB less G/T either way.
    BudgetFields half = startDish();
    // The rise is y − 1, not y: halving y itself would also halve the receiver's own noise and
    // give another efficiency.
    half.measuredDb = exact(decibels(1 + (forward.y - 1) / 2));
    const BudgetMeasured measured = *budgetOf(half).budget.measured;
    QVERIFY(std::abs(measured.efficiency - 0.275) < 1e-9);
    QVERIFY(std::abs(measured.systemK - 2 * tsys) < 1e-9 * tsys);
    // decibels(0.5) is about −3.01, so the difference is negative when less sun is measured than
    // predicted.
    QVERIFY(std::abs(measured.differenceDb - decibels(0.5)) < 1e-9);
}

void TestBudget::accuracy_data()
{
    QTest::addColumn<QString>("bandwidth");
    QTest::addColumn<QString>("integration");
    QTest::addColumn<QString>("fluxError");
    QTest::addColumn<QString>("line");
    // 10 dB of sun in 1 MHz and 1 s: the flux's 5 % is nearly all of it, and a flux read low
    // reads G/T high by more than one read as high reads it low.
    QTest::newRow("the flux's 5 %") << "1e6" << "1" << "" << "Точность (−0.41/+0.45) db";
    // Both ends match 1.96 times the 3 %, or 5.9 %: 10·log 1.059 is 0.25 dB down, and −10·log
    // 0.941 is 0.26 dB up.
    QTest::newRow("a better flux") << "1e6" << "1" << "3" << "Точность (−0.25/+0.26) db";
    // 2.5 kHz for 0.1 s: the reading's own noise, √(2/250) · 10/9, takes over.
    QTest::newRow("a narrow, quick meter") << "2500" << "0.1" << "0" << "Точность (−0.86/+0.85) db";
    // A hertz for a second: the readings' spread reaches G/T ≤ 0, and the interval is open below.
    QTest::newRow("a hertz for a second") << "1" << "1" << "" << "Точность (−INF/+10.95) db";
}

void TestBudget::accuracy()
{
    QFETCH(QString, bandwidth);
    QFETCH(QString, integration);
    QFETCH(QString, fluxError);
    QFETCH(QString, line);
    BudgetFields fields;
    fields.mhz = "1296";
    fields.gainDbi = "30";
    fields.systemK = "100";
    fields.fluxSfu = "100";
    // 10 dB is a Y of 10 and a rise of 9, so a relative error in Y grows by 10/9 in the rise.
    fields.measuredDb = "10";
    fields.bandwidthHz = str(bandwidth);
    fields.integrationS = str(integration);
    // An empty column leaves the field unset and the default 5 % applies, which isn't the same as
    // a typed 0.
    if (!fluxError.isEmpty())
        fields.fluxErrorPercent = str(fluxError);
    // The accuracy is the report's last line; a line added after it would break this test.
    QCOMPARE(qlines(budgetOf(fields).lines).last(), line);
}

void TestBudget::checks_data()
{
    // Names the branch in checks() that changes the starting dish, and isn't always a single
    // field: "fd+q" and "ground-y" set two, and the "no …" rows clear one.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("no frequency") << "mhz" << "" << "周波数は MHz で 1 から 1000000 までの数にしてください";
    QTest::newRow("a frequency of words") << "mhz" << "abc" << "周波数は MHz で 1 から 1000000 までの数にしてください";
    QTest::newRow("a zero dish") << "diameter" << "0" << "直径は mm で 0 より大きく 1000000 までの数にしてください";
    QTest::newRow("a negative flux") << "flux" << "-5" << "ソーラーフラックスは sfu で 0 より大きく 100000000 までの数にしてください";
    QTest::newRow("a flux past its bound") << "flux" << "2e8" << "ソーラーフラックスは sfu で 0 より大きく 100000000 までの数にしてください";
    QTest::newRow("an efficiency over 100 %") << "efficiency" << "120" << "開口効率は 0 % より大きく 100 % までの数にしてください";
    QTest::newRow("a negative noise figure") << "nf" << "-0.5" << "雑音指数は dB で 0 から 30 までの数にしてください";
    // 0 dB is a Y of 1, no rise at all, from which no gain or noise could be worked out.
    QTest::newRow("a sun noise of 0 dB") << "measured" << "0" << "測った太陽雑音は dB で 0 より大きく 60 までの数にしてください";
    QTest::newRow("a sun noise past 60 dB") << "measured" << "61" << "測った太陽雑音は dB で 0 より大きく 60 までの数にしてください";
    QTest::newRow("a bandwidth without a time") << "bandwidth" << "2500"
                                                << "確かさには帯域幅（--bandwidth）と積分時間（--integration）の両方を入れてください";
    QTest::newRow("a feed with no pattern") << "fd" << "0.45" << "一次放射器は q か -10 dB ビーム幅で入れてください";
    // The rim is at 2·atan(1 / (4·f/D)) from the axis: 90° for 0.25, and about 103° for the 0.2
    // tried here.
    QTest::newRow("a dish too shallow for the feed model") << "fd+q" << "0.2"
        << "f/D が 0.25 以下では縁が一次放射器から 90° より後ろになり、cos^q の一次放射器はそこを照らしません"
           "（f/D は 0.25 より大きく）";
    // 1 dB from the ground against a 300 K sky would need a receiver below 0 K.
    QTest::newRow("a ground rise below the sky's") << "ground-y" << "1"
                                                    << "この地面と冷たい空の比では受信機の雑音温度が負になります（比が大きすぎるか、空の温度が高すぎます）";
    QTest::newRow("no dish nor gain") << "no dish" << "" << "パラボラの直径（--diameter）か利得（--gain）を入れてください";
    QTest::newRow("no receiver nor T_sys") << "no receiver" << ""
                                           << "システム雑音温度（--tsys）か受信機の雑音指数（--nf）を入れてください";
}

void TestBudget::checks()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // The starting dish is accepted as it is, so the message can only come from the one change
    // made below.
    BudgetFields fields = startDish();
    const std::string value = str(text);
    // A name that matches no branch leaves the dish valid, and the test then fails for want of a
    // message.
    if (field == "mhz")
        fields.mhz = value;
    else if (field == "diameter")
        fields.diameterMm = value;
    else if (field == "flux")
        fields.fluxSfu = value;
    else if (field == "efficiency")
        fields.efficiency = value;
    else if (field == "nf")
        fields.noiseFigureDb = value;
    else if (field == "measured")
        fields.measuredDb = value;
    else if (field == "bandwidth")
        fields.bandwidthHz = value;
    else if (field == "fd")
        fields.fd = value;
    else if (field == "fd+q")
        fields.fd = value, fields.q = "4";
    else if (field == "ground-y")
        fields.groundYDb = value, fields.skyK = "300";
    else if (field == "no dish")
        fields.diameterMm.reset();
    else if (field == "no receiver")
        fields.noiseFigureDb.reset();
    const Outcome<BudgetResult> outcome = calculateBudget(fields);
    QVERIFY(std::holds_alternative<CheckMessage>(outcome));
    QCOMPARE(QString::fromStdString(std::get<CheckMessage>(outcome).text), message);
}

// The receiver's temperature is (hot − Y·cold) / (Y − 1). For 1.059 dB, Y is 1.2762 and (370 −
// 344.6) / 0.2762 gives 92.1 K, a noise figure of 10·log(1 + 92.1/290) = 1.20 dB.
void TestBudget::yFactor_data()
{
    QTest::addColumn<QString>("hot");
    QTest::addColumn<QString>("enr");
    QTest::addColumn<QString>("cold");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QStringList>("lines");
    // Hot and cold loads of 370 K and 270 K.
    QTest::newRow("Y 1.059 dB") << "370" << "" << "270" << "1.059" << QStringList{"Tпр 92.1 K", "Кш 1.20 db"};
    // With loads this close, 0.1 dB more in Y takes 35 K off the result, so the rows also catch
    // small errors in the formula.
    QTest::newRow("Y 1.159 dB") << "370" << "" << "270" << "1.159" << QStringList{"Tпр 56.9 K", "Кш 0.78 db"};
    QTest::newRow("Y 0.959 dB") << "370" << "" << "270" << "0.959" << QStringList{"Tпр 134.7 K", "Кш 1.66 db"};
    // A 15 dB noise source against a room-temperature load: Y − 1 = ENR/F, so Y 10 dB is an NF
    // of 15 − 10·log 9 dB.
    QTest::newRow("a noise source") << "" << "15" << "" << "10" << QStringList{"Tпр 729.0 K", "Кш 5.46 db"};
}

void TestBudget::yFactor()
{
    QFETCH(QString, hot);
    QFETCH(QString, enr);
    QFETCH(QString, cold);
    QFETCH(QString, y);
    QFETCH(QStringList, lines);
    YFactorFields fields;
    // An empty column means that the field isn't given at all. The noise source row has neither a
    // hot nor a cold temperature, so it also tests the cold side's default.
    if (!hot.isEmpty())
        fields.hotK = str(hot);
    if (!enr.isEmpty())
        fields.enrDb = str(enr);
    if (!cold.isEmpty())
        fields.coldK = str(cold);
    fields.yDb = str(y);
    const Outcome<ReportLines> outcome = calculateYFactor(fields);
    QVERIFY(std::holds_alternative<ReportLines>(outcome));
    QCOMPARE(qlines(std::get<ReportLines>(outcome)), lines);
}

void TestBudget::yFactorChecks_data()
{
    QTest::addColumn<QString>("hot");
    QTest::addColumn<QString>("cold");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("message");
    // 0 dB is a Y of 1, where Y − 1 in the formula's denominator is zero.
    QTest::newRow("Y of 1") << "370" << "270" << "0" << "Y は dB で 0.01 から 60 までの数にしてください（Y ≤ 1 は測れていません）";
    QTest::newRow("Y below 1") << "370" << "270" << "-0.5" << "Y は dB で 0.01 から 60 までの数にしてください（Y ≤ 1 は測れていません）";
    QTest::newRow("hot not above cold") << "270" << "270" << "1" << "高温側の温度は低温側より高くしてください";
    // 1.5 dB is a ratio of 1.413, but even a noiseless receiver gives no more than 370/270 =
    // 1.370, or 1.37 dB.
    QTest::newRow("a Y beyond the loads'") << "370" << "270" << "1.5"
                                           << "この Y では受信機の雑音温度が負になります（Y が高温側と低温側の比より大きすぎます）";
    QTest::newRow("no hot side") << "" << "270" << "1" << "高温側は --hot（K）か --enr（dB）で入れてください";
    QTest::newRow("a hot side of words") << "warm" << "270" << "1" << "高温側の温度は K で 0 より大きく 10000000 までの数にしてください";
}

void TestBudget::yFactorChecks()
{
    QFETCH(QString, hot);
    QFETCH(QString, cold);
    QFETCH(QString, y);
    QFETCH(QString, message);
    YFactorFields fields;
    // Left unset when empty, and no ENR is set in this test, so that row has no hot side of either
    // kind.
    if (!hot.isEmpty())
        fields.hotK = str(hot);
    fields.coldK = str(cold);
    fields.yDb = str(y);
    const Outcome<ReportLines> outcome = calculateYFactor(fields);
    // Checked before std::get, which would throw if the calculation had returned a report.
    QVERIFY(std::holds_alternative<CheckMessage>(outcome));
    QCOMPARE(QString::fromStdString(std::get<CheckMessage>(outcome).text), message);
}

QTEST_APPLESS_MAIN(TestBudget)
#include "tst_budget.moc"
