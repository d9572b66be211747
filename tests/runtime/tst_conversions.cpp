// The real-number and whole-number conversions of the number fields.
#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "testsupport.h"

#include <cfloat>
#include <cmath>

// Text goes through StrToFloat and StrToInt, and each table checks one outcome: a value, an
// EConvertError whose message quotes the input, or an EOverflow. A real number that parses but is
// too large for a double is an overflow, while a whole number outside 32 bits is a conversion
// error. The expected real results depend on the value being formed in 64 bits of significand
// first and narrowed afterwards. The slots share no state, so rows can be added or reordered
// freely.
class TestConversions : public QObject
{
    Q_OBJECT

private slots:
    void realNumbers_data();
    void realNumbers();
    void realNumberFailures_data();
    void realNumberFailures();
    void realNumberOverflow_data();
    void realNumberOverflow();
    void wholeNumbers_data();
    void wholeNumbers();
    void wholeNumberFailures_data();
    void wholeNumberFailures();
};

void TestConversions::realNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("plain") << "12.5" << 12.5;
    // Real numbers accept blanks on both sides; whole numbers accept them only in front, as the
    // "trailing blank" failure shows.
    QTest::newRow("blanks around") << " 12.5 " << 12.5;
    QTest::newRow("plus sign") << "+3" << 3.0;
    QTest::newRow("minus sign") << "-0.5" << -0.5;
    QTest::newRow("no integer part") << ".5" << 0.5;
    QTest::newRow("no fraction") << "5." << 5.0;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("capital negative exponent") << "1E-3" << 0.001;
    // An exponent mark without digits is accepted and counts as exponent zero, so "1e" is 1 and
    // "2e-" is 2.
    QTest::newRow("exponent without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "2e-" << 2.0;
    // A point alone is enough to make a number, although an empty text or a sign alone is an
    // error.
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("minus lone point is negative zero") << "-." << -0.0;
    // The exponent is read as 0, 5, 50, 500 with no digit left over. 1e-500 exists in extended
    // precision but is too small for a double, so the result is zero without an exception.
    QTest::newRow("exponent stops at 500, then too small") << "1e-0500" << 0.0;
    QTest::newRow("denormal") << "4.9406564584124654e-324" << 4.9406564584124654e-324;
    QTest::newRow("largest double") << "1.7976931348623157e308" << DBL_MAX;
    QTest::newRow("fraction digits with exponent") << "12.5e-1" << 1.25;
    // 2^53 + 1 + 2^-11: rounded first to 64 bits it lands on 2^53 + 1, a tie that goes to the
    // even 2^53; read straight to a double it would give 2^53 + 2.
    QTest::newRow("formed in extended precision") << "9007199254740993.00048828125" << 9007199254740992.0;
    // Rounded to 64 bits first, it lands on the tie that a double's even neighbour takes:
    // 0x1.3333333333334p-2, where one rounding straight to a double gives ...3p-2.
    QTest::newRow("rounded twice, as the 64-bit type does") << "0.30000000000000001665" << 0x1.3333333333334p-2;
}

void TestConversions::realNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE on doubles allows a small relative difference, which would hide a last-bit rounding
    // error, and it takes -0.0 for 0.0. Comparing bits catches both.
    QCOMPARE(bitsOf(StrToFloat(str(text))), bitsOf(expected));
}

void TestConversions::realNumberFailures_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("sign only") << "+";
    QTest::newRow("comma") << "1,5";
    QTest::newRow("two points") << "1.2.3";
    QTest::newRow("inner blank") << "1 2";
    QTest::newRow("trailing letter") << "12a";
    QTest::newRow("hexadecimal") << "0x10";
    // Only blanks are skipped around a number; a tab is a foreign character on either side.
    QTest::newRow("leading tab") << "\t1";
    // The exponent is read as 5, 50, 500 and then stops, so the last 0 remains as trailing text.
    // That makes it a format error, not an overflow.
    QTest::newRow("exponent past 500 leaves a digit") << "1e5000";
    QTest::newRow("exponent past 500 leaves a digit, of zero too") << "0e5000";
    QTest::newRow("trailing tab") << "1\t";
    // 499 is still below the stop, so the fourth digit is taken. 1e4999 exceeds even the extended
    // maximum of about 1.19e4932 and is reported as a conversion error, unlike 1e400.
    QTest::newRow("beyond the extended range") << "1e4999";
    QTest::newRow("exponent alone") << "e5";
    QTest::newRow("Cyrillic") << QString::fromUtf8("пять");
}

void TestConversions::realNumberFailures()
{
    QFETCH(QString, text);
    try {
        StrToFloat(str(text));
        QFAIL("no conversion error");
    } catch (const EConvertError &error) {
        // The message quotes the input exactly as given, blanks, tabs and non-Latin letters
        // included.
        QCOMPARE(error.message(), "'" + str(text) + "' は浮動小数点数ではありません");
    }
}

void TestConversions::realNumberOverflow_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("1e400") << "1e400";
    QTest::newRow("negative") << "-1e309";
    // The largest double is about 1.79769313486231571e308. This text lies more than half a step
    // above it, so it can't round back down to it.
    QTest::newRow("just past the largest double") << "1.797693134862316e308";
    // Read as exponent 500: the extended type holds 1e500, and narrowing it to a double overflows.
    QTest::newRow("exponent stopped at 500") << "1e0500";
    QTest::newRow("many digits") << "1" + QString(310, QLatin1Char('0'));
}

void TestConversions::realNumberOverflow()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(EOverflow, StrToFloat(str(text)));
}

void TestConversions::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("plain") << "130" << 130;
    QTest::newRow("leading blank") << " 130" << 130;
    QTest::newRow("plus") << "+130" << 130;
    QTest::newRow("minus") << "-5" << -5;
    QTest::newRow("dollar hex") << "$82" << 130;
    QTest::newRow("x hex") << "x82" << 130;
    QTest::newRow("0X hex, lower-case digits") << "0Xff" << 255;
    // Hexadecimal digits give the 32-bit pattern, so values from $80000000 up come out negative.
    QTest::newRow("hex pattern is signed") << "$FFFFFFFF" << -1;
    // Nine digits are fine when the value fits; the limit is on the value, not on the digit count.
    // Compare "$100000000", which needs 33 bits and fails.
    QTest::newRow("hex leading zeros") << "$000000082" << 130;
    // Written as a subtraction because 2147483648 doesn't fit an int, and the minus sign is not
    // part of the literal.
    QTest::newRow("lowest") << "-2147483648" << -2147483647 - 1;
    QTest::newRow("highest") << "2147483647" << 2147483647;
    QTest::newRow("zero") << "0" << 0;
}

void TestConversions::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(StrToInt(str(text)), expected);
}

void TestConversions::wholeNumberFailures_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "  ";
    QTest::newRow("trailing blank") << "130 ";
    QTest::newRow("point") << "13.0";
    QTest::newRow("exponent") << "1e2";
    // A sign goes with decimal digits only; a negative value in hexadecimal has to be written as
    // its bit pattern.
    QTest::newRow("sign before hex") << "-$10";
    QTest::newRow("past the highest") << "2147483648";
    QTest::newRow("past the lowest") << "-2147483649";
    QTest::newRow("hex past 32 bits") << "$100000000";
    QTest::newRow("prefix without digits") << "0x";
    QTest::newRow("bad hex digit") << "$1G";
    QTest::newRow("sign only") << "-";
    // Forty nines exceed even 128 bits, so a sum that silently wrapped around could end up looking
    // like a valid number.
    QTest::newRow("many digits") << QString(40, QLatin1Char('9'));
}

void TestConversions::wholeNumberFailures()
{
    QFETCH(QString, text);
    try {
        StrToInt(str(text));
        QFAIL("no conversion error");
    } catch (const EConvertError &error) {
        QCOMPARE(error.message(), "'" + str(text) + "' は数値ではありません");
    }
}

QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
