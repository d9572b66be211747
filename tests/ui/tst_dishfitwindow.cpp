// The dish-fit window: points from CSV or typed, the fit at once, and "В расчёт" running the
// existing-dish calculation on the fitted dish.
#include "calc/dishfit.h"
#include "recordingdialogs.h"
#include "runtime/formatting.h"
#include "testsupport.h"
#include "ui/Main.h"
#include "ui/dishfitwindow.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

class TestDishFitWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fromCsvIntoTheCalculation();
    void badPointsGetTheirMessages_data();
    void badPointsGetTheirMessages();
    void fitsTheFilesOwnNumbers();
    void aScanOfPointsLeavesTheWindowAnswering();
    void aLargeFileReadInTheBackground();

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
    QCOMPARE(window->model->rowCount(), 25);
    QVERIFY(window->fit());
    QVERIFY(std::abs(window->fit()->focus - 480) < 5);
    // The vertex 8 mm off the middle; with the axis's tilt free, a few mm either way.
    QVERIFY(std::abs(window->fit()->vertexX - 608) < 5);
    QVERIFY(window->resultLines().first().startsWith("Фокус 4"));
    QVERIFY(window->resultLines()[1].startsWith("СКО 0."));
    QVERIFY(!window->picture->grab().isNull());

    // An entered diameter holds over the points'.
    window->diameter->setText("1200");
    QVERIFY(window->resultLines().filter("Диаметр 1200.00 mm").size() == 1);
    const double depth = window->fit()->rimDepth;
    window->useButton->click();
    QCOMPARE(form_->eDiameter2->text(), "1200.00");
    QCOMPARE(form_->eDepth2->text(), QString::fromStdString(twoDecimals(depth)));
    QVERIFY(!form_->eFd2->text().isEmpty());
    QVERIFY(std::abs(form_->eFocus2->text().toDouble() - window->fit()->focus) < 0.1);
    QCOMPARE(dialogs_.shown, QStringList{"open: Точки профиля"});
}

void TestDishFitWindow::badPointsGetTheirMessages_data()
{
    QTest::addColumn<QStringList>("cells"); // "x depth" a row
    QTest::addColumn<QString>("message");
    QTest::newRow("two points") << QStringList{
        "0 10", "100 5"} << "断面の当てはめには 7 点以上が要ります（頂点、軸の傾き、焦点の 4 つと、面の誤差に 3 点）";
    QTest::newRow("a point that is no number") << QStringList{"0 10", "1,5 8", "200 10"} << "2 行目の点が読めません";
    QTest::newRow("a bulge") << QStringList{"-300 0", "-200 -5", "-100 -8", "0 -9", "100 -8", "200 -5", "300 0"}
                             << "当てはめた面がパラボラになりません（凸面か平面です）";
}

void TestDishFitWindow::badPointsGetTheirMessages()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, message);
    DishFitWindow *window = open();
    for (const QString &row : cells) {
        window->addRowButton->click();
        const int at = window->model->rowCount() - 1;
        window->model->setText(at, 0, row.section(' ', 0, 0));
        window->model->setText(at, 1, row.section(' ', 1, 1));
    }
    QCOMPARE(window->resultLines(), QStringList{message});
    QVERIFY(!window->useButton->isEnabled());
    QCOMPARE(form_->eDiameter2->text(), QString());
}

void TestDishFitWindow::fitsTheFilesOwnNumbers()
{
    // Seventeen digits, which fifteen do not give back: the window fits what the command does.
    QByteArray csv = "x_mm,depth_mm\n";
    for (int i = -6; i <= 6; ++i)
        csv += QByteArray::number(i * 50.123456789012345, 'g', 17) + ','
               + QByteArray::number((i * 50.123456789012345) * (i * 50.123456789012345) / 1600.0000000000002, 'g', 17)
               + '\n';
    QTemporaryDir dir;
    const QString path = dir.filePath("points.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();
    const Outcome<PointTable> read = readPointsCsv(csv.toStdString(), "points.csv");
    const std::vector<MeasuredPoint> &expected = std::get<PointTable>(read).points;
    DishFitWindow *window = open();
    dialogs_.openPath = path;
    window->openButton->click();
    QCOMPARE(window->points().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Exactly: QCOMPARE of doubles forgives the last digits.
        QVERIFY2(window->points()[i].x == expected[i].x, qPrintable(QString::number(i)));
        QVERIFY2(window->points()[i].value == expected[i].value, qPrintable(QString::number(i)));
    }
    // A cell typed over is read as typed; the others keep the file's numbers.
    window->model->setData(window->model->index(0, 1), "900", Qt::EditRole);
    QCOMPARE(window->points()[0].value, 900.0);
    QVERIFY(window->points()[1].value == expected[1].value);
}

void TestDishFitWindow::aScanOfPointsLeavesTheWindowAnswering()
{
    // 190 000 points of a 1.2 m dish of 480 mm focus, a scan's worth.
    QByteArray csv = "x_mm,depth_mm\n";
    for (int i = 0; i < 190000; ++i) {
        const double x = -600 + 1200.0 * i / 189999;
        csv += QByteArray::number(x, 'f', 4) + ','
               + QByteArray::number(187.5 - x * x / 1920 + (i % 7 - 3) * 0.01, 'f', 4) + '\n';
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("scan.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();
    DishFitWindow *window = open();
    dialogs_.openPath = path;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(10);
    // Read and then fitted off the window's thread: each said meanwhile, the window answering
    // its timers throughout.
    window->openButton->click();
    QCOMPARE(window->fitting->text(), "Чтение «scan.csv»…");
    QTRY_COMPARE_WITH_TIMEOUT(window->model->rowCount(), 190000, 60000);
    QCOMPARE(window->fitting->text(), "Пересчёт 190000 точек…");
    QTRY_VERIFY_WITH_TIMEOUT(window->fit(), 60000);
    QVERIFY(std::abs(window->fit()->focus - 480) < 1);
    QCOMPARE(window->fitting->text(), QString());
    QVERIFY2(longest < 1000, qPrintable(QString::number(longest) + " ms between two ticks"));
    // A cell typed over refits the table without it.
    window->model->setText(0, 1, "banana");
    QTRY_COMPARE_WITH_TIMEOUT(window->resultLines(), QStringList{"1 行目の点が読めません"}, 60000);
    QVERIFY(!window->fit());
}

void TestDishFitWindow::aLargeFileReadInTheBackground()
{
    // Past the 256 KiB read at once: 20 000 points, the last row of one a word.
    QByteArray large = "x_mm,depth_mm\n";
    for (int i = 0; i < 20000; ++i) {
        const double x = -600 + 1200.0 * i / 19999;
        large += QByteArray::number(x, 'f', 6) + ',' + QByteArray::number(187.5 - x * x / 1920, 'f', 6) + '\n';
    }
    QTemporaryDir dir;
    const auto write = [&](const QString &name, const QByteArray &text) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() ? file.fileName() : QString();
    };
    const QString bad = write("bad.csv", large + "banana,1\n");
    const QString good = write("scan.csv", large);
    const QString small = write("few.csv", "x_mm,depth_mm\n-600,0\nbanana,140.625\n");
    QVERIFY(!bad.isEmpty() && !good.isEmpty() && !small.isEmpty());
    DishFitWindow *window = open();
    // A bad one: its message once read, its note taken down, the table as it was.
    dialogs_.openPath = bad;
    window->openButton->click();
    QCOMPARE(window->fitting->text(), "Чтение «bad.csv»…");
    QTRY_VERIFY_WITH_TIMEOUT(!dialogs_.shown.filter("message: ").isEmpty(), 30000);
    QCOMPARE(window->fitting->text(), QString());
    QCOMPARE(window->model->rowCount(), 0);
    // A large one and, before it is read, a small bad one: the small one's message, no note
    // left standing, and the large one never shown.
    dialogs_.shown.clear();
    dialogs_.openPath = good;
    window->openButton->click();
    dialogs_.openPath = small;
    window->openButton->click();
    QCOMPARE(dialogs_.shown.filter("message: ").size(), 1);
    QCOMPARE(window->fitting->text(), QString());
    QTest::qWait(2000);
    QCOMPARE(window->model->rowCount(), 0);
}

QTEST_MAIN(TestDishFitWindow)
#include "tst_dishfitwindow.moc"
