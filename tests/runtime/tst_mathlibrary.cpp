// The math functions: what a bad argument tells the sink and which substitute comes back.
#include "runtime/mathlibrary.h"
#include "recordingsink.h"
#include "testsupport.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Each row gives a function name, its arguments, the message expected at the sink and the exact
// value returned. An error doesn't throw: the sink is told, and a substitute value still comes
// back. functions() builds a new sink and MathLibrary for each row, so the recorded texts belong
// to a single call.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The sign is set explicitly because quiet_NaN() promises none, and the rows tell the two NaNs
// apart: log10 and pow give the negative one, sqrt and atan2 the positive one.
double negativeNan()
{
    return std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0);
}

double positiveNan()
{
    return std::copysign(std::numeric_limits<double>::quiet_NaN(), 1.0);
}

} // namespace

class TestMathLibrary : public QObject
{
    Q_OBJECT

private slots:
    void functions_data();
    void functions();
};

void TestMathLibrary::functions_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("error");
    QTest::addColumn<double>("result");

    QTest::newRow("log10 of zero") << "log10" << 0.0 << 0.0 << "log10: SING error" << -kInf;
    QTest::newRow("log10 of negative") << "log10" << -1.0 << 0.0 << "log10: DOMAIN error" << negativeNan();
    QTest::newRow("log10 of -inf") << "log10" << -kInf << 0.0 << "log10: DOMAIN error" << negativeNan();
    // Infinity is reported as an overflow although the result is exact; the standard C function
    // returns it without an error.
    QTest::newRow("log10 of inf") << "log10" << kInf << 0.0 << "log10: OVERFLOW error" << kInf;
    QTest::newRow("log10 of 1000") << "log10" << 1000.0 << 0.0 << "" << 3.0;
    QTest::newRow("sqrt of negative") << "sqrt" << -4.0 << 0.0 << "sqrt: DOMAIN error" << positiveNan();
    // Negative zero is not below zero, so it is no domain error, and the root keeps its sign.
    QTest::newRow("sqrt of -0") << "sqrt" << -0.0 << 0.0 << "" << -0.0;
    QTest::newRow("sqrt of 16") << "sqrt" << 16.0 << 0.0 << "" << 4.0;
    QTest::newRow("pow negative base, fraction") << "pow" << -8.0 << 0.5 << "pow: DOMAIN error" << negativeNan();
    QTest::newRow("pow negative base, whole") << "pow" << -2.0 << 3.0 << "" << -8.0;
    QTest::newRow("pow zero to negative") << "pow" << 0.0 << -1.0 << "pow: DOMAIN error" << kInf;
    // The error is reported even though the substitute is the usual 1.
    QTest::newRow("pow zero to zero") << "pow" << 0.0 << 0.0 << "pow: DOMAIN error" << 1.0;
    QTest::newRow("pow overflow") << "pow" << 1e200 << 2.0 << "pow: OVERFLOW error" << kInf;
    // The true result would be about -1e600, yet the substitute is positive infinity: the sign of
    // the base is not carried over.
    QTest::newRow("pow overflow, negative base") << "pow" << -1e200 << 3.0 << "pow: OVERFLOW error" << kInf;
    // 1e-400 is below the smallest double, about 4.9e-324. Underflow gives zero and tells the sink
    // nothing.
    QTest::newRow("pow underflow is 0") << "pow" << 1e-200 << 2.0 << "" << 0.0;
    QTest::newRow("pow square") << "pow" << 1.5 << 2.0 << "" << 2.25;
    QTest::newRow("atan2 of origin") << "atan2" << 0.0 << 0.0 << "atan2: DOMAIN error" << positiveNan();
    QTest::newRow("atan2 right angle") << "atan2" << 1.0 << 0.0 << "" << std::atan2(1.0, 0.0);
}

void TestMathLibrary::functions()
{
    QFETCH(QString, function);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, error);
    QFETCH(double, result);

    RecordingSink sink;
    const MathLibrary math(sink);
    Double value;
    // y is ignored by the one-argument functions. A name not listed here ends in the atan2 branch,
    // so a new function needs its own branch.
    if (function == "log10")
        value = math.log10(x);
    else if (function == "sqrt")
        value = math.sqrt(x);
    else if (function == "pow")
        value = math.pow(x, y);
    else
        value = math.atan2(x, y);

    // NaN never equals itself and -0.0 equals 0.0, so only the bits can confirm these results.
    QCOMPARE(bitsOf(value.value()), bitsOf(result));
    // The whole list is compared, so a second message, or one where none is expected, fails the
    // row.
    QCOMPARE(sink.texts, error.isEmpty() ? QStringList() : QStringList{error});
}

QTEST_APPLESS_MAIN(TestMathLibrary)
#include "tst_mathlibrary.moc"
