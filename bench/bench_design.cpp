// How long a design report takes: the whole click in the window, and the calculation alone.
#include "recordingdialogs.h"
#include "recordingsink.h"
#include "ui/Main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class BenchDesign : public QObject
{
    Q_OBJECT

private slots:
    void click_data();
    void click();
    void calculation_data();
    void calculation();
};

namespace {

void sizes()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("step");
    QTest::newRow("31 rows") << "3000"
                             << "50.0";
    QTest::newRow("15001 rows") << "3000"
                                << "0.1";
    QTest::newRow("100001 rows") << "2000"
                                 << "0.01";
}

} // namespace

void BenchDesign::click_data()
{
    sizes();
}

void BenchDesign::click()
{
    QFETCH(QString, diameter);
    QFETCH(QString, step);
    RecordingDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    form.eDiameter->setText(diameter);
    form.eStep->setText(step);
    QBENCHMARK
    {
        form.bCalc1->click();
        // Until the box has laid out and painted what the user sees.
        form.Memo1->repaint();
    }
    QCOMPARE(dialogs.shown, QStringList());
}

void BenchDesign::calculation_data()
{
    sizes();
}

void BenchDesign::calculation()
{
    QFETCH(QString, diameter);
    QFETCH(QString, step);
    RecordingSink sink;
    const MathLibrary math(sink);
    DesignCalculation design;
    DesignFields fields;
    fields.diameter = diameter.toStdString();
    fields.step = step.toStdString();
    QBENCHMARK
    {
        const Outcome<ReportLines> outcome = design.run(fields, math);
        QVERIFY(std::holds_alternative<ReportLines>(outcome));
    }
}

QTEST_MAIN(BenchDesign)
#include "bench_design.moc"
