// The dish-fit window: points from CSV or typed, the fit at once, and "В расчёт" running the
// existing-dish calculation on the fitted dish.
#include "recordingdialogs.h"
#include "runtime/formatting.h"
#include "testsupport.h"
#include "ui/Main.h"
#include "ui/dishfitwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

// Each test opens the window from the form's button, gives it points, and reads the outcome from
// resultLines() and fit(). The form's fields then show whether the result reached the page.
class TestDishFitWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fromCsvIntoTheCalculation();
    void badPointsGetTheirMessages_data();
    void badPointsGetTheirMessages();

private:
    // value(0) gives null when no window opened, where first() would stop the program. It takes
    // the first window found, so each test opens just one.
    DishFitWindow *open()
    {
        form_->bFitPoints->click();
        return form_->findChildren<DishFitWindow *>().value(0);
    }

    RecordingDialogs dialogs_;
    TForm1 *form_ = nullptr;
};

void TestDishFitWindow::init()
{
    dialogs_ = RecordingDialogs();
    form_ = new TForm1(dialogs_, builtInToolWindows);
    form_->show();
}

void TestDishFitWindow::cleanup()
{
    delete form_;
    form_ = nullptr;
}

void TestDishFitWindow::fromCsvIntoTheCalculation()
{
    DishFitWindow *window = open();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), "Точки профиля");
    dialogs_.openPath = QStringLiteral(ZORVAN_TEST_DATA "/dish-profile-1200.csv");
    window->openButton->click();
    QCOMPARE(window->table->rowCount(), 25);
    QVERIFY(window->fit());
    // The expected focus of 480 mm is an f/D of 0.4 at the diameter of 1200 mm. The points are not
    // exact, hence the tolerance of 5 mm.
    QVERIFY(std::abs(window->fit()->focus - 480) < 5);
    // The vertex 8 mm off the middle; with the axis's tilt free, a few mm either way.
    QVERIFY(std::abs(window->fit()->vertexX - 608) < 5);
    // Only the leading digit is fixed, because any focus from 475 to 485 mm passes the check
    // above. The second line likewise asks only for an error below 1.
    QVERIFY(window->resultLines().first().startsWith("Фокус 4"));
    QVERIFY(window->resultLines()[1].startsWith("СКО 0."));
    QVERIFY(!window->picture->grab().isNull());

    // An entered diameter holds over the points'.
    window->diameter->setText("1200");
    QVERIFY(window->resultLines().filter("Диаметр 1200.00 mm").size() == 1);
    // Taken after the diameter was entered, because the depth at the rim depends on it: 600² / (4
    // · 480) = 187.5 mm for a radius of 600 mm.
    const double depth = window->fit()->rimDepth;
    window->useButton->click();
    QCOMPARE(form_->eDiameter2->text(), "1200.00");
    QCOMPARE(form_->eDepth2->text(), QString::fromStdString(twoDecimals(depth)));
    QVERIFY(!form_->eFd2->text().isEmpty());
    // The page works from the diameter and the depth rounded to two decimals, so its focus can
    // differ slightly from the fitted one. For example, 1200² / (16 · 187.5) = 480.
    QVERIFY(std::abs(form_->eFocus2->text().toDouble() - window->fit()->focus) < 0.1);
    QCOMPARE(dialogs_.shown, QStringList{"open: Точки профиля"});
}

// Depths shrink from the middle outwards for a dish, as in the first row. The second row also has
// too few points, so it shows that an unreadable cell is reported before the count. The bulge has
// the seven points needed and curves the other way, so it is the shape that is refused.
void TestDishFitWindow::badPointsGetTheirMessages_data()
{
    QTest::addColumn<QStringList>("cells"); // "x depth" a row
    QTest::addColumn<QString>("message");
    QTest::newRow("two points") << QStringList{"0 10", "100 5"}
                                << "断面の当てはめには 7 点以上が要ります（頂点、軸の傾き、焦点の 4 つと、面の誤差に 3 点）";
    QTest::newRow("a point that is no number") << QStringList{"0 10", "1,5 8", "200 10"} << "2 行目の点が読めません";
    QTest::newRow("a bulge") << QStringList{"-300 0", "-200 -5", "-100 -8", "0 -9", "100 -8", "200 -5", "300 0"}
                             << "当てはめた面がパラボラになりません（凸面か平面です）";
}

void TestDishFitWindow::badPointsGetTheirMessages()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, message);
    DishFitWindow *window = open();
    // The points are typed in as a user would, one cell after another, so the table passes through
    // half-filled rows. Only the state after the last cell is checked. The table takes ownership
    // of each item.
    for (const QString &row : cells) {
        window->addRowButton->click();
        const int at = window->table->rowCount() - 1;
        window->table->setItem(at, 0, new QTableWidgetItem(row.section(' ', 0, 0)));
        window->table->setItem(at, 1, new QTableWidgetItem(row.section(' ', 1, 1)));
    }
    QCOMPARE(window->resultLines(), QStringList{message});
    QVERIFY(!window->useButton->isEnabled());
    // The fields of the existing dish start empty, and a failed fit must leave them so.
    QCOMPARE(form_->eDiameter2->text(), QString());
}

QTEST_MAIN(TestDishFitWindow)
#include "tst_dishfitwindow.moc"
