// The moon window: the table follows the clock unless a time is typed, takes the budget's dish
// for the moon noise and a power for the echo, says what is wrong with a field, and opens from
// the budget window.
#include "calc/utctime.h"
#include "testsupport.h"
#include "ui/budgetwindow.h"
#include "ui/moonwindow.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

BudgetFields dish()
{
    BudgetFields station;
    station.mhz = "1296";
    station.diameterMm = "3000";
    station.noiseFigureDb = "0.5";
    return station;
}

} // namespace

class TestMoonWindow : public QObject
{
    Q_OBJECT

private slots:
    void followsTheClock();
    void echoAndMessages();
    void opensFromTheBudget();

private:
    UtcTime now_ = *readReadingTime("2025-01-12T20:00:00Z");
};

void TestMoonWindow::followsTheClock()
{
    MoonWindow window(
        "JO65", std::nullopt, [this] { return now_; }, nullptr, nullptr);
    QCOMPARE(window.windowTitle(), "Луна");
    QCOMPARE(window.tableLines(),
             (QStringList{"2025-01-12T20:00:00Z", "Луна EL= 52.5  AZ= 123.5", "Расстояние 372405 км",
                          "Диаметр 0.535 гр", "Потери EME 270.6 db", "Доплер +781 Hz"}));
    now_ = *readReadingTime("2025-01-12T20:00:01Z");
    window.tick();
    QCOMPARE(window.tableLines().first(), "2025-01-12T20:00:01Z");
    // A typed time holds the table there.
    window.time->setText("2025-01-12T21:00Z");
    now_ = *readReadingTime("2025-01-12T20:00:02Z");
    window.tick();
    QCOMPARE(window.tableLines().first(), "2025-01-12T21:00:00Z");
}

void TestMoonWindow::echoAndMessages()
{
    MoonWindow window(
        "JO65", dish(), [this] { return now_; }, nullptr, nullptr);
    QVERIFY(window.tableLines().contains("Заполнение 0.7 %"));
    QVERIFY(!window.tableLines().filter("Эхо").size());
    window.power->setText("500");
    window.txLoss->setText("1");
    QVERIFY(window.tableLines().contains("Эхо S/N 8.7 db"));
    window.locator->setText("JO6");
    QCOMPARE(window.tableLines(),
             QStringList{"ロケーターが正しくありません（JO65、KP20le、FN31pr54 のように 4、6、8、10 文字で）"});
    QVERIFY(!window.result());
}

void TestMoonWindow::opensFromTheBudget()
{
    FieldMemory memory;
    BudgetWindow::Start start{"1296", "3000", "55", "0.5", "", "130", "", 0.5, "JO65", [this] { return now_; },
                              &memory, std::nullopt};
    auto *budget = new BudgetWindow(start, nullptr);
    budget->show();
    // Enter in a field of a window that computes as one types does nothing more.
    QTest::keyClick(budget->mhz, Qt::Key_Return);
    QVERIFY(!budget->findChild<MoonWindow *>());
    budget->moonButton->click();
    MoonWindow *moon = budget->findChild<MoonWindow *>();
    QVERIFY(moon);
    QCOMPARE(moon->locator->text(), "JO65");
    QVERIFY(moon->tableLines().contains("Шум Луны 0.12 db"));
    // What was typed into either comes back with the window, for the session.
    budget->groundY->setText("3.1");
    moon->power->setText("500");
    delete budget;
    auto *again = new BudgetWindow(start, nullptr);
    QCOMPARE(again->groundY->text(), "3.1");
    again->moonButton->click();
    QCOMPARE(again->findChild<MoonWindow *>()->power->text(), "500");
    delete again;
}

QTEST_MAIN(TestMoonWindow)
#include "tst_moonwindow.moc"
