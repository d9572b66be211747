// Two-decimal formatting as the C library prints it.
#include "runtime/formatting.h"
#include "testsupport.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include <cfloat>
#include <cmath>
#include <limits>

// Checks the number and text formatting against fixed strings and against the C library itself.
// The _data slots fill rows that Qt Test feeds one at a time to the slot of the same name. The
// fixed rows cover rounding, infinities, NaN and very large values; sameAsPrintf then compares
// thousands of values with snprintf at zero to five decimals, and russianCounts checks which noun
// form goes with a number.
class TestFormatting : public QObject
{
    Q_OBJECT

private slots:
    void twoDecimals_data();
    void twoDecimals();
    void formatText();
    void sameAsPrintf_data();
    void sameAsPrintf();
    void russianCounts_data();
    void russianCounts();
};

void TestFormatting::twoDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.125 and 0.375 are exact in binary, so they are true ties: 12.5 hundredths goes to the even
    // 12, 37.5 to the even 38.
    QTest::newRow("tie to even, down") << 0.125 << "0.12";
    QTest::newRow("tie to even, up") << 0.375 << "0.38";
    // 0.145 is stored a hair below, so it goes down although it looks like a tie.
    QTest::newRow("binary value, not the decimal") << 0.145 << "0.14";
    // -1.005 is stored slightly nearer zero, so it is no tie and rounds to -1.00.
    QTest::newRow("negative") << -1.005 << "-1.00";
    QTest::newRow("negative tie") << -2.5 << "-2.50";
    QTest::newRow("whole") << 1296.0 << "1296.00";
    QTest::newRow("large, every digit") << 1e20 << "100000000000000000000.00";
    QTest::newRow("largest double")
        << DBL_MAX
        << "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368.00";
    QTest::newRow("+INF") << inf << "+INF";
    QTest::newRow("-INF") << -inf << "-INF";
    QTest::newRow("+NAN") << std::copysign(nan, 1.0) << "+NAN";
    QTest::newRow("-NAN") << std::copysign(nan, -1.0) << "-NAN";
}

void TestFormatting::twoDecimals()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // Without the leading :: the name would find this slot instead of the function under test.
    QCOMPARE(QString::fromStdString(::twoDecimals(value)), text);
}

void TestFormatting::formatText()
{
    // A lone "%" at the end is a literal percent sign.
    QCOMPARE(fillIn("КИП:      %.2f %", 55.0), std::string("КИП:      55.00 %"));
    QCOMPARE(fillIn("f/D    %.2f ", 0.5), std::string("f/D    0.50 "));
    QCOMPARE(fillIn("Solar FLUX= %d ", std::int32_t(-2147483647 - 1)), std::string("Solar FLUX= -2147483648 "));
    // A typed text is taken as it is, however long and whatever it holds.
    const std::string typed = std::string(300, '9') + " %d %s";
    QCOMPARE(fillIn("Шум Солнца = %s db ", typed), "Шум Солнца = " + typed + " db ");
}

void TestFormatting::sameAsPrintf_data()
{
    QTest::addColumn<int>("decimals");
    QTest::newRow("two decimals") << 2;
    QTest::newRow("one decimal") << 1;
    QTest::newRow("three decimals") << 3;
    QTest::newRow("none") << 0;
    QTest::newRow("four decimals") << 4;
    QTest::newRow("five decimals") << 5;
}

void TestFormatting::sameAsPrintf()
{
    // Exact ties, near-ties on either side, and values of every size from a fixed seed; each
    // printed as the C library's "%.*f" prints it.
    QFETCH(int, decimals);
    // 5e-324 is the smallest subnormal double, and -0.001 at two decimals prints as -0.00, sign
    // kept.
    std::vector<double> values{
        0.125,  0.375,         2.5, 3.5,  -0.125, 1.005, 2.675, 0.045, 1e22, 5e-324,
        1500.0, 374.999999999, 0.0, -0.0, -0.001, 0.5,   0.05,  0.005, 5e-5, 2.2250738585072014e-308};
    // Where the scaled value stops fitting in 64 bits, on either side.
    for (double boundary = 9.223372036854775807e18; boundary > 1e13; boundary /= 10) {
        // The loop starts at 2 to the 63rd and divides by ten down to about 9.2e13, the limits for
        // zero to five decimals: at five, 9.2e13 times 100000 is 9.2e18 again.
        values.push_back(boundary);
        values.push_back(std::nextafter(boundary, 0.0));
        values.push_back(-std::nextafter(boundary, 1e300));
    }
    // The nearest doubles below and above a tie are no ties: the one below 0.125 rounds to 0.12,
    // the one above it to 0.13.
    for (const double tie : {0.125, 0.625, 1.5, 1499.995, 18749.995}) {
        values.push_back(std::nextafter(tie, 0.0));
        values.push_back(std::nextafter(tie, 1e300));
    }
    // The engine's sequence is fixed by the standard for a given seed, so with the same library a
    // failing value comes up again on the next run.
    std::mt19937_64 generator(20251222);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-12, 20);
    for (int i = 0; i < 20000; ++i)
        values.push_back(mantissa(generator) * std::pow(10.0, exponent(generator)));
    // Every row of a fine rib table, as the design report prints them.
    for (int i = 0; i <= 15000; ++i) {
        // Each x is computed from i, so rounding errors do not add up; the last row has x = 1500
        // and 1500 * 1500 / 6000 = 375.
        const double x = i * 0.1;
        values.push_back(x);
        values.push_back(x * x / 6000);
    }
    for (const double value : values) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
        QCOMPARE(fixedDecimals(value, decimals), std::string(expected));
    }
}

void TestFormatting::russianCounts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    // The last digit picks the form, but 11 to 14 take the same form as 5: 21 goes with 1, 111
    // with 11. Only the first pair names its type, which the bare braces after it take on.
    for (const auto &[count, text] : {std::pair{0, "0 отчётов"},
                                      {1, "1 отчёт"},
                                      {2, "2 отчёта"},
                                      {4, "4 отчёта"},
                                      {5, "5 отчётов"},
                                      {11, "11 отчётов"},
                                      {12, "12 отчётов"},
                                      {14, "14 отчётов"},
                                      {21, "21 отчёт"},
                                      {22, "22 отчёта"},
                                      {111, "111 отчётов"},
                                      {101, "101 отчёт"}})
        QTest::newRow(text) << count << QString::fromUtf8(text);
}

void TestFormatting::russianCounts()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(russianCount(count, "отчёт", "отчёта", "отчётов")), text);
}

QTEST_APPLESS_MAIN(TestFormatting)
#include "tst_formatting.moc"
