// Floating-point faults raised at the operation that causes them, and their messages.
#include "runtime/checkedarithmetic.h"
#include "runtime/exceptions.h"
#include "testsupport.h"

#include <cfloat>
#include <functional>
#include <limits>

namespace {

// Each row of the fault table holds a whole expression over Double and Extended as a callable, so
// that it runs inside faultOf and not while the table is built. faultOf turns the exception that
// leaves the expression into a Fault value, which the faults slot compares with the expected one.
// Range faults show at two places: in the extended operation itself, or when its result is stored
// in a Double. The messages slots check separately how defaultErrorText finishes the text of an
// exception.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

enum class Fault { None, ZeroDivide, Overflow, InvalidOp };

// Only the three arithmetic exceptions are mapped. Another exception type passes through to the
// test framework instead of being counted as None.
Fault faultOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const EZeroDivide &) {
        return Fault::ZeroDivide;
    } catch (const EOverflow &) {
        return Fault::Overflow;
    } catch (const EInvalidOp &) {
        return Fault::InvalidOp;
    }
    return Fault::None;
}

} // namespace

// QtTest keeps table cells in QVariant, so both column types must be known to the meta-type system
// before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(std::function<void()>)

class TestCheckedArithmetic : public QObject
{
    Q_OBJECT

private slots:
    void faults_data();
    void faults();
    void extendedKeepsWhatADoubleCannot();
    void messages_data();
    void messages();
};

void TestCheckedArithmetic::faults_data()
{
    QTest::addColumn<std::function<void()>>("operation");
    QTest::addColumn<Fault>("fault");

    const Double zero = 0.0;
    const Double one = 1.0;
    const Double inf = kInf;
    const Double nan = kNan;
    const Double big = DBL_MAX;
    using F = std::function<void()>;

    // The lambdas capture by copy because they run later, in faults(), when the locals of this
    // function are gone.
    QTest::newRow("finite / 0") << F([=] { Extended(one) / zero; }) << Fault::ZeroDivide;
    QTest::newRow("negative / -0") << F([=] { -one / Extended(-0.0); }) << Fault::ZeroDivide;
    // A zero dividend makes this an invalid operation, not a division by zero: the quotient has no
    // defined value, whereas 1 / 0 has an infinite one.
    QTest::newRow("0 / 0") << F([=] { Extended(zero) / zero; }) << Fault::InvalidOp;
    QTest::newRow("inf / 0 is inf") << F([=] { Extended(inf) / zero; }) << Fault::None;
    QTest::newRow("nan / 0 is nan") << F([=] { Extended(nan) / zero; }) << Fault::None;
    QTest::newRow("inf / inf") << F([=] { Extended(inf) / inf; }) << Fault::InvalidOp;
    QTest::newRow("inf - inf") << F([=] { Extended(inf) - inf; }) << Fault::InvalidOp;
    QTest::newRow("inf + -inf") << F([=] { Extended(inf) + -Extended(inf); }) << Fault::InvalidOp;
    QTest::newRow("0 * inf") << F([=] { Extended(zero) * inf; }) << Fault::InvalidOp;
    QTest::newRow("nan operand passes") << F([=] { Extended(nan) * 2 + 1; }) << Fault::None;
    QTest::newRow("compare nan <") << F([=] { (void)(Extended(nan) < 1); }) << Fault::InvalidOp;
    // Even equality faults on a NaN operand; a plain double comparison would quietly give false.
    QTest::newRow("compare nan ==") << F([=] { (void)(Extended(nan) == nan); }) << Fault::InvalidOp;
    QTest::newRow("compare nan >=") << F([=] { (void)(one >= nan); }) << Fault::InvalidOp;
    QTest::newRow("compare inf") << F([=] { (void)(inf > one); }) << Fault::None;
    // DBL_MAX * 2 still fits the extended range, so the fault comes from the store into d. Without
    // the store this row would expect None.
    QTest::newRow("stored past the double range") << F([=] {
        Double d = Extended(big) * 2;
        (void)d;
    }) << Fault::Overflow;
    QTest::newRow("past the extended range") << F([=] { Extended(LDBL_MAX) * 2; }) << Fault::Overflow;
    // The product is about 5e-616, which Extended can hold but a double can't; the store drops it
    // without an exception.
    QTest::newRow("underflow is silent") << F([=] {
        Double d = Extended(DBL_MIN) * DBL_MIN;
        (void)d;
    }) << Fault::None;
    // The source is already infinite, so nothing finite was lost, and the store must tell this
    // case from the overflow above.
    QTest::newRow("storing inf is no overflow") << F([=] {
        Double d = Extended(inf) * 2;
        (void)d;
    }) << Fault::None;
}

void TestCheckedArithmetic::faults()
{
    QFETCH(std::function<void()>, operation);
    QFETCH(Fault, fault);
    QCOMPARE(faultOf(operation), fault);
}

void TestCheckedArithmetic::extendedKeepsWhatADoubleCannot()
{
    // Within a formula the range is the extended one: only the stored result must fit.
    const Double big = 1e300;
    // The product reaches 1e600, far past the double limit of about 1.8e308, and the division
    // brings it back to 1e300 before the store.
    const Double back = Extended(big) * big / big;
    QCOMPARE(back.value(), 1e300);
    // 1 + 2^-60 - 1 survives in 64 bits of significand and vanishes in 53.
    const Double tiny = Extended(1) + Extended(0x1p-60L) - 1;
    QCOMPARE(tiny.value(), 0x1p-60);
    // The inner Double rounds 1 + 2^-60 to 1 before the subtraction, which leaves exactly 0.
    const Double rounded = Double(Extended(1) + Extended(0x1p-60L)) - 1;
    QCOMPARE(rounded.value(), 0.0);
}

void TestCheckedArithmetic::messages_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("boxText");

    QTest::newRow("zero divide") << QString::fromStdString(EZeroDivide().message()) << "0 による浮動小数点数除算.";
    QTest::newRow("overflow") << QString::fromStdString(EOverflow().message()) << "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.";
    QTest::newRow("invalid") << QString::fromStdString(EInvalidOp().message()) << "不正な浮動小数点数演算命令.";
    QTest::newRow("ends after '.'") << "abc"
                                    << "abc.";
    QTest::newRow("ends in '.'") << "abc."
                                 << "abc.";
    // '!' (0x21) sorts before '.' (0x2E) and the text stays as it is, while the 'c' (0x63) of
    // "abc" sorts after it and gets a point.
    QTest::newRow("ends before '.'") << "abc!"
                                     << "abc!";
    // There is no last character to look at, and no lone point may appear.
    QTest::newRow("empty") << ""
                           << "";
}

void TestCheckedArithmetic::messages()
{
    QFETCH(QString, message);
    QFETCH(QString, boxText);
    QCOMPARE(QString::fromStdString(defaultErrorText(Exception(str(message)))), boxText);
}

QTEST_APPLESS_MAIN(TestCheckedArithmetic)
#include "tst_checkedarithmetic.moc"
