// The existing-dish calculation: worked examples, check order, all-or-nothing results.
#include "calc/existingdish.h"
#include "recordingsink.h"
#include "runtime/exceptions.h"
#include "testsupport.h"

namespace {

// Each call gets a sink of its own, so one row cannot affect the next. A refused input comes back
// as a CheckMessage in the Outcome, while a conversion or arithmetic fault leaves as an exception,
// which only faults() catches.
Outcome<ExistingDishResult> calculate(const QString &diameter, const QString &depth)
{
    RecordingSink sink;
    return calculateExistingDish({str(diameter), str(depth)}, MathLibrary(sink));
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data, so the two names
// must change together.
class TestExistingDish : public QObject
{
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void checks_data();
    void checks();
    void faults_data();
    void faults();
};

void TestExistingDish::workedExamples_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QStringList>("results");

    // The focus is D²/(16·depth): 3000²/(16·468.75) = 1200, and 1200/3000 gives 0.40. The edge
    // loss is 20·log10(1 + 1/(4·0.4)²) = 2.86 dB.
    QTest::newRow("f/D 0.4") << "3000" << "468.75" << QStringList{"0.40", "1200.00", "128.03", "2.86"};
    QTest::newRow("f/D 0.5") << "1200" << "150" << QStringList{"0.50", "600.00", "106.26", "1.94"};
    QTest::newRow("focus in the rim plane") << "1000" << "250" << QStringList{"0.25", "250.00", "180.01", "6.02"};
    // The depth is more than a quarter of the diameter, so the focus at 208.33 lies below the rim
    // at 300 and the aperture angle passes 180°.
    QTest::newRow("focus inside the bowl") << "1000" << "300" << QStringList{"0.21", "208.33", "200.78", "7.75"};
    QTest::newRow("very flat") << "1000" << "1" << QStringList{"62.50", "62500.00", "0.92", "0.00"};
    QTest::newRow("twenty digits, written whole")
        << "12345678901234567890" << "1"
        << QStringList{"771604931327160448.00", "9525986720774271543119520674208546816.00", "0.00", "0.00"};
    // The focus depends on D² and stays at 600, while f/D and the angle take the sign of D.
    QTest::newRow("negative diameter goes through") << "-1200" << "150"
                                                    << QStringList{"-0.50", "600.00", "-106.26", "1.94"};
}

void TestExistingDish::workedExamples()
{
    QFETCH(QString, diameter);
    QFETCH(QString, depth);
    QFETCH(QStringList, results);

    const Outcome<ExistingDishResult> outcome = calculate(diameter, depth);
    // Must come before std::get, which throws when the Outcome holds a message instead.
    QVERIFY(std::holds_alternative<ExistingDishResult>(outcome));
    const ExistingDishResult &result = std::get<ExistingDishResult>(outcome);
    QCOMPARE(QStringList({QString::fromStdString(result.fd), QString::fromStdString(result.focus),
                          QString::fromStdString(result.apertureAngle), QString::fromStdString(result.edgeLoss)}),
             results);
}

void TestExistingDish::checks_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QString>("message");

    QTest::newRow("both empty") << "" << "" << "直径を入れて下さい";
    // A zero diameter is reported only once both fields are known to be filled, so the empty depth
    // wins here.
    QTest::newRow("emptiness before conversion") << "0" << "" << "深さを入れて下さい";
    // Converting "abc" would throw; getting the zero message shows that the diameter is converted
    // and checked first.
    QTest::newRow("depth never converted after a zero diameter") << "0" << "abc" << "直径がゼロです";
    QTest::newRow("diameter 0.0") << "0.0" << "150" << "直径がゼロです";
    QTest::newRow("depth 000") << "1200" << "000" << "深さがゼロです";
    QTest::newRow("depth lone point") << "1200" << "." << "深さがゼロです";
}

void TestExistingDish::checks()
{
    QFETCH(QString, diameter);
    QFETCH(QString, depth);
    QFETCH(QString, message);

    const Outcome<ExistingDishResult> outcome = calculate(diameter, depth);
    QVERIFY(std::holds_alternative<CheckMessage>(outcome));
    QCOMPARE(QString::fromStdString(std::get<CheckMessage>(outcome).text), message);
}

void TestExistingDish::faults_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QString>("boxText");

    // The reverse order of faults: the diameter's conversion throws before the zero depth is
    // looked at.
    QTest::newRow("diameter no number, depth zero") << "abc" << "0" << "'abc' は浮動小数点数ではありません.";
    // Blanks do not count as empty, so they pass the first check and fail in the conversion, which
    // quotes them unchanged.
    QTest::newRow("blanks only") << "1200" << "  " << "'  ' は浮動小数点数ではありません.";
    // f/D is fine here, the focal length overflows: no field may get a value.
    QTest::newRow("later step overflows") << "1e200" << "1" << "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.";
}

void TestExistingDish::faults()
{
    QFETCH(QString, diameter);
    QFETCH(QString, depth);
    QFETCH(QString, boxText);
    try {
        // The result is dropped on purpose: only the exception counts, and a plain return runs
        // into QFAIL.
        calculate(diameter, depth);
        QFAIL("no exception");
    } catch (const Exception &error) {
        QCOMPARE(QString::fromStdString(defaultErrorText(error)), boxText);
    }
}

QTEST_APPLESS_MAIN(TestExistingDish)
#include "tst_existingdish.moc"
