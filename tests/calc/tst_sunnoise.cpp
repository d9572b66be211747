// The sun-noise G/T measurement on both pages: reports, check order, faults, the -INF outcome.
#include "calc/sunnoise.h"
#include "recordingsink.h"
#include "runtime/exceptions.h"
#include "testsupport.h"

namespace {

// The report lines are UTF-8 and the expected texts are QStrings. As a QStringList, a failed
// QCOMPARE also names the first index that differs.
QStringList toQt(const ReportLines &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list;
}

// A report as lines, or the check message as the only line prefixed with "message: ".
QStringList outcomeLines(const Outcome<ReportLines> &outcome)
{
    // get_if yields null when the outcome holds a report, so the std::get further down is reached
    // only without a check message.
    if (const auto *message = std::get_if<CheckMessage>(&outcome))
        return {"message: " + QString::fromStdString(message->text)};
    // Indexing by line number in the tests relies on this path adding no line of its own.
    return toQt(std::get<ReportLines>(outcome));
}

// Fields as "flux|mhz|sun|cold" for the volts page or "flux|mhz|sunDb" for the decibels page.
Outcome<ReportLines> measure(const QString &fields, MathErrorSink &sink)
{
    // split keeps empty parts, which the check rows depend on: "130|1296|1.61|" still gives four
    // fields, the last one empty, and so stays on the volts page. Three fields mean the decibels
    // page, and a row with fewer would index past the end.
    const QStringList f = fields.split('|');
    const MathLibrary math(sink);
    if (f.size() == 4)
        return measureGtFromVolts({{str(f[0]), str(f[1])}, str(f[2]), str(f[3])}, math);
    return measureGtFromDecibels({{str(f[0]), str(f[1])}, str(f[2])}, math);
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each one from the slot
// of the same name ending in _data. A new test needs its declaration here, or it is never run.
class TestSunNoise : public QObject
{
    Q_OBJECT

private slots:
    void startValues();
    void calcGT();
    void figures_data();
    void figures();
    void typedTextsStandAsTyped();
    void checks_data();
    void checks();
    void faults_data();
    void faults();
};

void TestSunNoise::startValues()
{
    RecordingSink sink;
    const MathLibrary math(sink);
    // Default-constructed fields stand for the start texts of the page. 1.61 V over 1.00 V is
    // 20·log10(1.61) = 4.14 dB, the figure the decibels page starts with, so both pages must end
    // in the same G/T. The trailing blanks and the lone " " line belong to the expected text.
    QCOMPARE(outcomeLines(measureGtFromVolts(SunNoiseVoltsFields(), math)),
             QStringList({"Измерение: дата и время    @  UTC", "EL=      AZ=    ", "Частота= 1296 MHz",
                          "Solar FLUX= 130 ", "Солн = 1.61 В ", "Холодное небо  = 1.00 В", " ",
                          "Шум Солнца = 4.14 db ", "G/T = -1.01  db/k  "}));
    QCOMPARE(outcomeLines(measureGtFromDecibels(SunNoiseDecibelsFields(), math)),
             QStringList({"Измерение: дата и время    @  UTC", "EL=      AZ=    ", "Частота= 1296 MHz",
                          "Solar FLUX = 130", "Шум Солнца = 4.14 db ", " ", "G/T = -1.01  db/k  "}));
    // One sink serves both pages, so this covers the two calculations together.
    QCOMPARE(sink.texts, QStringList());
}

void TestSunNoise::calcGT()
{
    // 300 / MHz is the wavelength in metres. The last argument is the power ratio: 1.61² = 2.5921
    // from the volts page, 10^0.414 = 2.594179 from the decibels page. In decibels both results
    // print as -1.01, so the comparison is made on the plain ratio, rounded to six decimals, where
    // they differ: 0.792306 and 0.793341.
    QCOMPARE(qRound64(CalcGT(130, 300.0 / 1296, 2.5921).value() * 1e6), 792306);
    QCOMPARE(qRound64(CalcGT(130, 300.0 / 1296, 2.594179).value() * 1e6), 793341);
}

void TestSunNoise::figures_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("sunNoiseLine");
    QTest::addColumn<QString>("gtLine");
    QTest::addColumn<QStringList>("mathErrors");

    // The decibels rows further down type in the rounded noise figure of these volts rows, for
    // example 20·log10(1.3) = 2.28, and must reach the same G/T to two decimals.
    QTest::newRow("volts 10 GHz") << "100|10368|1.3|1.0" << "Шум Солнца = 2.28 db " << "G/T = 14.56  db/k  "
                                  << QStringList();
    QTest::newRow("volts 2 m") << "70|144|1.5|1.0" << "Шум Солнца = 3.52 db " << "G/T = -18.46  db/k  "
                               << QStringList();
    QTest::newRow("volts 2 / 1") << "130|1296|2|1" << "Шум Солнца = 6.02 db " << "G/T = 1.74  db/k  "
                                 << QStringList();
    QTest::newRow("decibels 10 GHz") << "100|10368|2.28" << "Шум Солнца = 2.28 db " << "G/T = 14.56  db/k  "
                                     << QStringList();
    QTest::newRow("decibels 2 m") << "70|144|3.52" << "Шум Солнца = 3.52 db " << "G/T = -18.46  db/k  "
                                  << QStringList();
    // No sun noise: G/T has no logarithm, which is an outcome, not a program error.
    QTest::newRow("equal voltages") << "130|1296|1|1" << "Шум Солнца = 0.00 db " << "G/T = -INF  db/k  "
                                    << QStringList();
    QTest::newRow("sun below cold sky") << "130|1296|0.5|1" << "Шум Солнца = -6.02 db " << "G/T = -INF  db/k  "
                                        << QStringList();
    // The logarithm of zero is reported once, for the noise line. The G/T line turns to -INF
    // without a second report.
    QTest::newRow("zero sun voltage") << "130|1296|0|1" << "Шум Солнца = -INF db " << "G/T = -INF  db/k  "
                                      << QStringList{"log10: SING error"};
    QTest::newRow("negative flux") << "-130|1296|1.61|1.0" << "Шум Солнца = 4.14 db " << "G/T = -INF  db/k  "
                                   << QStringList();
    // The noise line shows "0", not "0.00": on the decibels page this figure is the typed text,
    // not a computed number.
    QTest::newRow("zero decibels") << "130|1296|0" << "Шум Солнца = 0 db " << "G/T = -INF  db/k  "
                                   << QStringList();
    // 4000 dB is a ratio of 10^400, beyond the largest double of about 1.8e308. pow reports first,
    // then log10 is handed the infinity, and the list is compared in that order.
    QTest::newRow("huge decibels overflow pow") << "130|1296|4000" << "Шум Солнца = 4000 db "
                                                << "G/T = +INF  db/k  "
                                                << QStringList{"pow: OVERFLOW error", "log10: OVERFLOW error"};
}

void TestSunNoise::figures()
{
    QFETCH(QString, fields);
    QFETCH(QString, sunNoiseLine);
    QFETCH(QString, gtLine);
    QFETCH(QStringList, mathErrors);

    RecordingSink sink;
    const QStringList report = outcomeLines(measure(fields, sink));
    // Three separators make four fields, the same rule by which measure picks the page.
    const bool volts = fields.count('|') == 3;
    QCOMPARE(report.size(), volts ? 9 : 7);
    // The noise line has index 7 in the nine lines of the volts report and 4 in the seven of the
    // decibels report. The size is compared first because value() would return an empty string for
    // a missing line.
    QCOMPARE(report.value(volts ? 7 : 4), sunNoiseLine);
    QCOMPARE(report.last(), gtLine);
    QCOMPARE(sink.texts, mathErrors);
}

void TestSunNoise::typedTextsStandAsTyped()
{
    RecordingSink sink;
    // The flux is read as a whole number and printed from it, so "0130" becomes 130, while the
    // frequency is echoed as typed with its ".0".
    const QStringList volts = outcomeLines(measure("0130|1296.0|1.61|1.0", sink));
    QCOMPARE(volts.value(2), "Частота= 1296.0 MHz");
    QCOMPARE(volts.value(3), "Solar FLUX= 130 ");
    QCOMPARE(volts.last(), "G/T = -1.01  db/k  ");

    const QStringList decibels = outcomeLines(measure("0130| 1296 |4.140", sink));
    // The blanks typed around 1296 join those of the line itself, hence two on either side.
    QCOMPARE(decibels.value(2), "Частота=  1296  MHz");
    QCOMPARE(decibels.value(3), "Solar FLUX = 130");
    QCOMPARE(decibels.value(4), "Шум Солнца = 4.140 db ");

    // A long typed figure is written whole: no line buffer cuts it.
    const QString longFigure = "4.14" + QString(200, QLatin1Char('0'));
    QCOMPARE(outcomeLines(measure("130|1296|" + longFigure, sink)).value(4), "Шум Солнца = " + longFigure + " db ");
}

void TestSunNoise::checks_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("message");

    const QString fluxEmpty = "ソーラーフラックスを入れてください";
    const QString fluxError = "ソーラーフラックスにエラーがあります";
    const QString enterFrequency = "周波数を入れてください";
    // All four fields are bad here, and only the flux is complained of: it is checked first, and
    // the first failure ends the checks.
    QTest::newRow("volts: flux empty, all else wrong") << "|x|x|x" << fluxEmpty;
    QTest::newRow("volts: flux zero") << "0|1296|1.61|1.0" << fluxError;
    QTest::newRow("volts: flux 000") << "000|1296|1.61|1.0" << fluxError;
    // 3000000000 is above 2147483647, the largest signed 32-bit number.
    QTest::newRow("volts: flux beyond 32 bits") << "3000000000|1296|1.61|1.0" << fluxError;
    // Blanks are not trimmed away to an empty field: they count as something entered that is no
    // number. The cold sky field behaves alike.
    QTest::newRow("volts: flux blanks only") << "  |1296|1.61|1.0" << fluxError;
    QTest::newRow("volts: flux with a point") << "130.5|1296|1.61|1.0" << fluxError;
    // The frequency of 0 would bring a message too, so this row pins the order: the sun voltage is
    // checked before the frequency.
    QTest::newRow("volts: sun before frequency") << "130|0||1.0" << "サンのAF電圧を入れてください";
    QTest::newRow("volts: sun no number") << "130|1296|1,61|1.0" << "サンAF電圧にエラーがあります";
    QTest::newRow("volts: sun overflows") << "130|1296|1e400|1.0" << "サンAF電圧にエラーがあります";
    QTest::newRow("volts: cold empty") << "130|1296|1.61|" << "ｺｰﾙﾄﾞｽｶｲのAF電圧を入れてください";
    QTest::newRow("volts: cold blanks only") << "130|1296|1.61| " << "ｺｰﾙﾄﾞｽｶｲAF電圧にエラーがあります";
    QTest::newRow("volts: frequency empty") << "130||1.61|1.0" << enterFrequency;
    QTest::newRow("volts: frequency no number") << "130|12 96|1.61|1.0" << "周波数にエラーがあります";
    // A frequency of zero gets the message for an empty field, whereas a flux of zero is reported
    // as an error.
    QTest::newRow("volts: frequency zero is empty") << "130|0.0|1.61|1.0" << enterFrequency;
    QTest::newRow("decibels: flux empty") << "|1296|4.14" << fluxEmpty;
    QTest::newRow("decibels: flux hex zero") << "$0|1296|4.14" << fluxError;
    QTest::newRow("decibels: sun noise empty") << "130|1296|" << "サンノイズを入れてください";
    QTest::newRow("decibels: sun noise no number") << "130|1296|4,14" << "サンノイズにエラーがあります";
    QTest::newRow("decibels: frequency empty") << "130||4.14" << enterFrequency;
    QTest::newRow("decibels: frequency no number") << "130|+|4.14" << "周波数にエラーがあります";
    QTest::newRow("decibels: frequency 000") << "130|000|4.14" << enterFrequency;
}

void TestSunNoise::checks()
{
    QFETCH(QString, fields);
    QFETCH(QString, message);
    RecordingSink sink;
    // The whole list is compared, so a report line beside the message would fail as well.
    QCOMPARE(outcomeLines(measure(fields, sink)), QStringList{"message: " + message});
}

void TestSunNoise::faults_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("boxText");

    // 1.61 / 0 and 0 / 0 are different floating-point faults, division by zero and invalid
    // operation, and each has its own text.
    QTest::newRow("cold sky zero") << "130|1296|1.61|0" << "0 による浮動小数点数除算.";
    QTest::newRow("both voltages zero") << "130|1296|0|0" << "不正な浮動小数点数演算命令.";
}

void TestSunNoise::faults()
{
    QFETCH(QString, fields);
    QFETCH(QString, boxText);
    RecordingSink sink;
    try {
        measure(fields, sink);
        // Reached only if nothing was thrown. QFAIL records the failure and returns, so the
        // handler below cannot swallow it.
        QFAIL("no exception");
    } catch (const Exception &error) {
        QCOMPARE(QString::fromStdString(defaultErrorText(error)), boxText);
    }
}

// No application object is created; the calculation needs none.
QTEST_APPLESS_MAIN(TestSunNoise)
#include "tst_sunnoise.moc"
