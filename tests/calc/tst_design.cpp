// The design calculation: checks in their order, the report, the rib table and rib length.
#include "calc/design.h"
#include "calc/ribcsv.h"
#include "recordingsink.h"
#include "runtime/exceptions.h"
#include "testsupport.h"

#include <QFile>

namespace {

// Expects a file that ends with a line feed. The split then leaves one empty piece at the end,
// which is dropped; without that line feed a real line would be lost. Blank lines inside the file
// are kept, as the report has some too.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    lines.removeLast(); // after the last line feed
    return lines;
}

// Converts line by line with the order and blank lines kept, since the tests below address report
// lines by position.
QStringList toQt(const ReportLines &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list;
}

// Runs the calculation and returns the report; a check message fails the test.
QStringList reportOf(const DesignFields &fields, QStringList *mathErrors = nullptr)
{
    RecordingSink sink;
    DesignCalculation calculation;
    const Outcome<ReportLines> outcome = calculation.run(fields, MathLibrary(sink));
    // The sink collects the texts of math errors during the run. They are copied out before the
    // outcome is looked at, so the caller gets them even when a check stopped the calculation.
    if (mathErrors)
        *mathErrors = sink.texts;
    if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
        qWarning("check message: %s", message->text.c_str());
        return {};
    }
    return toQt(std::get<ReportLines>(outcome));
}

// A report is 12 head lines, the rib rows and one closing line with the rib length. The 44 lines
// of the start values thus leave 31 rows. A line added to the head has to be counted here too.
QStringList ribRowsOf(const QStringList &report)
{
    return report.mid(12, report.size() - 13);
}

} // namespace

// Each test makes its own DesignCalculation and RecordingSink, so results kept in a calculation's
// members cannot leak from one test or row into the next. membersKeepWhatPassed reuses one
// calculation on purpose.
class TestDesign : public QObject
{
    Q_OBJECT

private slots:
    void startValues();
    void secondExample();
    void checks_data();
    void checks();
    void conversionErrorsAndFaults_data();
    void conversionErrorsAndFaults();
    void membersKeepWhatPassed();
    void negativeEfficiency();
    void ribTable_data();
    void ribTable();
    void rimRowStandsOnce_data();
    void rimRowStandsOnce();
    void ribLength_data();
    void ribLength();
};

void TestDesign::startValues()
{
    RecordingSink sink;
    DesignCalculation calculation;
    // Default-constructed fields carry the start values, so this also fixes what a new design
    // begins with.
    const Outcome<ReportLines> outcome = calculation.run(DesignFields(), MathLibrary(sink));
    QVERIFY(std::holds_alternative<ReportLines>(outcome));
    QCOMPARE(toQt(std::get<ReportLines>(outcome)),
             readLines(QStringLiteral(ZORVAN_TEST_DATA "/design-start-values.txt")));
    // Ordinary input must pass through the math library without a single reported error.
    QCOMPARE(sink.texts, QStringList());

    // Rounded to whole units of a chosen decimal, the values compare as integers. The wavelength
    // is in millimetres, 300000/1296 = 231.48148.
    QCOMPARE(qRound64(calculation.lambda.value() * 1e5), 23148148);
    // The radius of 1500 mm divided by 231.48148 mm.
    QCOMPARE(calculation.radiusInLambda.value(), 6.48);
    QCOMPARE(qRound64(calculation.gainRatio.value() * 1e4), 5580928);
    // Fits the ratio on the line above as 10·log10(558.0928) + 2.1 = 29.5671.
    QCOMPARE(qRound64(calculation.gainDbi.value() * 1e4), 295671);
    QCOMPARE(calculation.focus.value(), 1500.0);
}

void TestDesign::secondExample()
{
    // The texts stand in the order frequency, diameter, efficiency, f/D and step, here and in the
    // other tests that fill the fields by braces.
    const QStringList report = reportOf({"5760", "1200", "60", "0.4", "40"});
    const QStringList head{
        "Частота 5760.00 MHz", "Диам. 1200.00 mm",         "КИП:      60.00 %", "f/D    0.40 ",
        "Фокус 480.00 mm",     "Угол р 128.03 гр",         "Потери на краю     2.86 db", "",
        "Усил 34.94 dbi",      "Уг.3дБ 3.60 гр",           " ",                 "Ребро(x,y) mm",
    };
    QCOMPARE(report.mid(0, 12), head);
    // Each depth is x²/(4 · focus) with a focus of 0.4 · 1200 = 480 mm: 40²/1920 = 0.83 and at the
    // rim 600²/1920 = 187.50. 600/40 = 15 steps make 16 rows.
    QCOMPARE(ribRowsOf(report),
             QStringList({"0.00 , 0.00 ", "40.00 , 0.83 ", "80.00 , 3.33 ", "120.00 , 7.50 ",
                          "160.00 , 13.33 ", "200.00 , 20.83 ", "240.00 , 30.00 ", "280.00 , 40.83 ",
                          "320.00 , 53.33 ", "360.00 , 67.50 ", "400.00 , 83.33 ", "440.00 , 100.83 ",
                          "480.00 , 120.00 ", "520.00 , 140.83 ", "560.00 , 163.33 ", "600.00 , 187.50 "}));
    // The whole arc: the walk ends on the rim although the sum of dx overshoots it.
    QCOMPARE(report.last(), "Длина ребра 637.04 mm");
}

// The fields are checked from frequency to step and the first failure decides the message, so a
// row leaves the fields before its fault valid. Those after it may be empty.
void TestDesign::checks_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");

    // An empty message marks input that must be accepted.
    const auto row = [](const char *name, QStringList fields, const char *message) {
        QTest::newRow(name) << fields << QString::fromUtf8(message);
    };
    row("all empty: the frequency decides", {"", "", "", "", ""}, "周波数を入れて下さい");
    row("frequency zero", {"0", "", "", "", ""}, "周波数がゼロです");
    row("diameter empty", {"1296", "", "", "", ""}, "直径を入れて下さい");
    row("diameter 0.0", {"1296", "0.0", "55", "0.5", "50"}, "直径がゼロです");
    row("efficiency empty", {"1296", "3000", "", "0.5", "50"}, "開口効率を入れて下さい");
    row("efficiency 000", {"1296", "3000", "000", "0.5", "50"}, "開口効率がゼロです");
    row("f/D empty has the zero message", {"1296", "3000", "55", "", "50"}, "f/D比がゼロです");
    row("f/D lone point is zero", {"1296", "3000", "55", ".", "50"}, "f/D比がゼロです");
    row("step empty", {"1296", "3000", "55", "0.5", ""}, "ステップを入れて下さい");
    // Negative zero equals zero, so the zero check, which comes before the one for negative
    // values, catches it.
    row("step negative zero is zero", {"1296", "3000", "55", "0.5", "-0"}, "ステップがゼロです");
    row("step negative", {"1296", "3000", "55", "0.5", "-50"}, "ステップが負の値です");
    // The limit is 100000 steps along the radius: 1500 mm / 100000 = 0.015 mm, the figure the
    // message names.
    row("step too small", {"1296", "3000", "55", "0.5", "0.0001"},
        "ステップが小さすぎます（このパラボラでは 0.015 mm 以上にしてください）");
    // With a negative radius there are no rows to limit, so even this tiny step passes.
    row("step limit on a negative diameter's rows is no concern",
        {"1296", "-3000", "55", "0.5", "0.0001"}, "");
    row("step just fine", {"1296", "3000", "55", "0.5", "0.016"}, "");
    // 1500 / 0.015 is exactly 100000 steps, though the double nearest 0.015 is a hair less.
    row("step of exactly the most rows", {"1296", "3000", "55", "0.5", "0.015"}, "");
    // 1500/0.0149999 is 100000.7 steps, just over the limit.
    row("step just too small", {"1296", "3000", "55", "0.5", "0.0149999"},
        "ステップが小さすぎます（このパラボラでは 0.015 mm 以上にしてください）");
    // 617/100000 = 0.00617 mm. The message has to show all its digits, since a limit rounded to
    // 0.006 would name the very step being refused.
    row("the smallest step of a 1234 mm dish", {"1296", "1234", "55", "0.5", "0.006"},
        "ステップが小さすぎます（このパラボラでは 0.00617 mm 以上にしてください）");
    row("efficiency above 100 is accepted", {"1296", "3000", "150", "0.5", "50"}, "");
    row("f/D far out is accepted", {"1296", "3000", "55", "40", "50"}, "");
}

void TestDesign::checks()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);

    RecordingSink sink;
    DesignCalculation calculation;
    const DesignFields input{str(fields[0]), str(fields[1]), str(fields[2]), str(fields[3]), str(fields[4])};
    const Outcome<ReportLines> outcome = calculation.run(input, MathLibrary(sink));
    if (message.isEmpty()) {
        // Accepted rows prove just that a report came back; its contents are the other tests'
        // business.
        QVERIFY(std::holds_alternative<ReportLines>(outcome));
    } else {
        QVERIFY(std::holds_alternative<CheckMessage>(outcome));
        QCOMPARE(QString::fromStdString(std::get<CheckMessage>(outcome).text), message);
    }
}

// Text that is no number and results out of range raise an exception instead of returning a check
// message. The second column is the text defaultErrorText makes of it.
void TestDesign::conversionErrorsAndFaults_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("boxText");

    // The decimal sign is the point, so a comma makes the text unreadable as a number.
    QTest::newRow("comma in the frequency") << QStringList{"1,5", "", "", "", ""}
                                            << "'1,5' は浮動小数点数ではありません.";
    // Blanks are not the same as an empty field: they get past the emptiness check and fail in the
    // conversion.
    QTest::newRow("blanks only in the step") << QStringList{"1296", "3000", "55", "0.5", "  "}
                                             << "'  ' は浮動小数点数ではありません.";
    // A conversion error comes before a later field's emptiness check.
    QTest::newRow("letters in the diameter") << QStringList{"1296", "abc", "", "", ""}
                                             << "'abc' は浮動小数点数ではありません.";
    // A double ends near 1.8e308, so the conversion itself overflows.
    QTest::newRow("1e400 overflows") << QStringList{"1e400", "3000", "55", "0.5", "50"}
                                     << "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.";
    // 1e300 still fits a double. The radius comes to about 5e297 wavelengths, and the gain goes
    // with its square, which does not fit.
    QTest::newRow("gain ratio overflows")
        << QStringList{"1" + QString(300, QLatin1Char('0')), "3000", "55", "0.5", "50.0"}
        << "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.";
}

void TestDesign::conversionErrorsAndFaults()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, boxText);

    RecordingSink sink;
    DesignCalculation calculation;
    const DesignFields input{str(fields[0]), str(fields[1]), str(fields[2]), str(fields[3]), str(fields[4])};
    try {
        calculation.run(input, MathLibrary(sink));
        // Reached when run() returns normally. QFAIL records the failure and by default leaves the
        // function with a return, so the handler below does not see it.
        QFAIL("no exception");
    } catch (const Exception &error) {
        QCOMPARE(QString::fromStdString(defaultErrorText(error)), boxText);
    }
}

// Runs one calculation twice, the second time stopped at the diameter. What was read up to that
// point is new, and the rest keeps its value from the first run.
void TestDesign::membersKeepWhatPassed()
{
    RecordingSink sink;
    DesignCalculation calculation;
    calculation.run(DesignFields(), MathLibrary(sink));
    const Outcome<ReportLines> outcome =
        calculation.run({"2400", "0", "55", "0.5", "50.0"}, MathLibrary(sink));
    QVERIFY(std::holds_alternative<CheckMessage>(outcome));
    QCOMPARE(calculation.freq.value(), 2400.0);
    // The zero is stored before it is refused, so the member already holds the rejected value.
    QCOMPARE(calculation.diameter.value(), 0.0);
    QCOMPARE(calculation.efficiency.value(), 55.0); // from the run before
    // Still 0.5 · 3000 from the first run, since the second stopped before computing a focus.
    QCOMPARE(calculation.focus.value(), 1500.0);
}

// A negative efficiency passes the checks and makes the gain ratio negative. Its logarithm and a
// square root then fail, yet the report runs on to its end with NAN in those two lines.
void TestDesign::negativeEfficiency()
{
    QStringList mathErrors;
    const QStringList report = reportOf({"1296", "3000", "-55", "0.5", "50.0"}, &mathErrors);
    QCOMPARE(report.value(2), "КИП:      -55.00 %");
    QCOMPARE(report.value(8), "Усил -NAN dbi");
    QCOMPARE(report.value(9), "Уг.3дБ +NAN гр");
    // 12 head lines, 31 rows and the rib length: the table does not depend on the efficiency.
    QCOMPARE(report.size(), 44);
    // The order shows that the gain is worked out before the beamwidth.
    QCOMPARE(mathErrors, QStringList({"log10: DOMAIN error", "sqrt: DOMAIN error"}));
}

// The rows column counts the centre and the rim: a radius of 1500 in steps of 50 gives 30 steps
// and 31 rows.
void TestDesign::ribTable_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("lastRows");

    QTest::newRow("start values") << "3000" << "50.0" << 31
                                  << QStringList{"1450.00 , 350.42 ", "1500.00 , 375.00 "};
    // No step fits inside the rim, so the centre and the rim make up the whole table.
    QTest::newRow("step larger than the radius") << "3000" << "5000" << 2
                                                 << QStringList{"0.00 , 0.00 ", "1500.00 , 375.00 "};
    QTest::newRow("step equal to the radius") << "3000" << "1500" << 2
                                              << QStringList{"0.00 , 0.00 ", "1500.00 , 375.00 "};
    QTest::newRow("step equal to the diameter") << "3000" << "3000" << 2
                                                << QStringList{"0.00 , 0.00 ", "1500.00 , 375.00 "};
    // 500/30 is 16.7, so 17 rows run from 0 to 480 and the rim is added as the 18th.
    QTest::newRow("radius no multiple of the step")
        << "1000" << "30" << 18 << QStringList{"450.00 , 101.25 ", "480.00 , 115.20 ", "500.00 , 125.00 "};
    // The sum of 0.1 steps ends a hair below the rim; the rim row is shown once.
    QTest::newRow("inexact step, large") << "3000" << "0.1" << 15001
                                         << QStringList{"1499.90 , 374.95 ", "1500.00 , 375.00 "};
    QTest::newRow("inexact step, small") << "2" << "0.1" << 11
                                         << QStringList{"0.90 , 0.20 ", "1.00 , 0.25 "};
    // The radius is −30 and the focus 0.5 · −60 = −30, so the depth is 900/(4 · −30) = −7.50. This
    // radius lies within one step of the centre; the −1500 of the next row does not and gets no
    // row.
    QTest::newRow("negative diameter, rim row only") << "-60" << "50" << 1
                                                     << QStringList{"-30.00 , -7.50 "};
    QTest::newRow("negative diameter, no row") << "-3000" << "50" << 0 << QStringList();
}

void TestDesign::ribTable()
{
    QFETCH(QString, diameter);
    QFETCH(QString, step);
    QFETCH(int, rows);
    QFETCH(QStringList, lastRows);

    QStringList table = ribRowsOf(reportOf({"1296", str(diameter), "55", "0.5", str(step)}));
    QCOMPARE(table.size(), rows);
    // A negative diameter has no centre row, so its table begins with the row it ends with.
    if (rows > 0)
        QCOMPARE(table.first(), diameter.startsWith('-') ? lastRows.first() : QString("0.00 , 0.00 "));
    QCOMPARE(table.mid(rows - lastRows.size()), lastRows);
    // removeDuplicates returns how many rows it took out, so 0 means that no printed row occurs
    // twice. It changes the table and therefore comes last.
    QCOMPARE(table.removeDuplicates(), 0);
}

// With a focus of 0.01 · 3000 = 30 mm the depth at 1499.996 is 18749.90 against 18750.00 at the
// rim. Comparing whole printed rows would miss that both show x as 1500.00.
void TestDesign::rimRowStandsOnce_data()
{
    QTest::addColumn<QString>("fd");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("lastRows");
    // The CSV has three decimals and could tell 1499.996 from 1500.000, but it must leave out the
    // same row as the report.
    QTest::addColumn<QStringList>("lastCsvLines");
    // The last step ends 0.004 mm short of the rim: the same x to a builder, another y.
    QTest::newRow("a hair short, a deep dish") << "0.01" << "1499.996" << QStringList{"0.00 , 0.00 ", "1500.00 , 18750.00 "}
                                               << QStringList{"0.000,0.000", "1500.000,18750.000"};
    QTest::newRow("a hair short") << "0.5" << "1499.996" << QStringList{"0.00 , 0.00 ", "1500.00 , 375.00 "}
                                  << QStringList{"0.000,0.000", "1500.000,375.000"};
    // 0.01 mm is the smallest gap that two decimals show, so both rows stay, with 1499.99²/120 =
    // 18749.75 as the depth.
    QTest::newRow("short enough to print apart") << "0.01" << "1499.99" << QStringList{"1499.99 , 18749.75 ", "1500.00 , 18750.00 "}
                                                 << QStringList{"1499.990,18749.750", "1500.000,18750.000"};
}

void TestDesign::rimRowStandsOnce()
{
    QFETCH(QString, fd);
    QFETCH(QString, step);
    QFETCH(QStringList, lastRows);
    QFETCH(QStringList, lastCsvLines);
    RecordingSink sink;
    DesignCalculation calculation;
    const Outcome<ReportLines> outcome = calculation.run({"1296", "3000", "55", str(fd), str(step)}, MathLibrary(sink));
    QVERIFY(std::holds_alternative<ReportLines>(outcome));
    const QStringList rows = ribRowsOf(toQt(std::get<ReportLines>(outcome)));
    QCOMPARE(rows.mid(rows.size() - 2), lastRows);
    // The CSV is made from what the calculation holds after run(), so it has to follow the run
    // whose report it is compared with.
    const QStringList csv = toQt(ribTableCsvLines(calculation.ribDesign()));
    QCOMPARE(csv.mid(csv.size() - 2), lastCsvLines);
}

// The lengths agree with the parabola's exact arc. At f/D 0.5 it is 0.52011 times the diameter:
// 1560.34 for 3000 mm, 624.14 for 1200 mm and 520.11 for 1000 mm. A negative diameter leaves
// nothing to walk and gives 0.00.
void TestDesign::ribLength_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("fd");
    QTest::addColumn<QString>("line");

    QTest::newRow("exact walk") << "3000" << "0.5" << "Длина ребра 1560.34 mm";
    QTest::newRow("1200, 0.4 overshoots the rim") << "1200" << "0.4" << "Длина ребра 637.04 mm";
    QTest::newRow("1200, 0.5 overshoots the rim") << "1200" << "0.5" << "Длина ребра 624.14 mm";
    QTest::newRow("1000, 0.5") << "1000" << "0.5" << "Длина ребра 520.11 mm";
    QTest::newRow("negative diameter") << "-3000" << "0.5" << "Длина ребра 0.00 mm";
}

void TestDesign::ribLength()
{
    QFETCH(QString, diameter);
    QFETCH(QString, fd);
    QFETCH(QString, line);
    // The rib length closes the report, so last() finds it however many rows stand before it.
    QCOMPARE(reportOf({"1296", str(diameter), "55", str(fd), "50"}).last(), line);
}

QTEST_APPLESS_MAIN(TestDesign)
#include "tst_design.moc"
