// The solar-flux window: from a saved copy or a download to the flux in the G/T page's field.
#include "processresources.h"
#include "recordingdialogs.h"
#include "testhttpserver.h"
#include "testsupport.h"
#include "ui/Main.h"
#include "runtime/formatting.h"
#include "ui/fluxwindow.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Exercises the solar-flux window from opening it through the field's menu to putting a flux into
// the main page. Lists come from a fixture file, from showList directly, or from a local HTTP
// server whose routes give good, wrong, oversized, cut or endless answers. The server and its
// routes serve the whole run, while init gives each test its own settings, cache folder, dialog
// recorder and form. Downloads finish in the event loop, so the tests wait for a visible result
// before checking the rest.
const QString kFixture = QStringLiteral(ZORVAN_TEST_DATA "/solar_radio_flux-2025-02-22.txt");

QByteArray fixture()
{
    return readFixture(QStringLiteral("solar_radio_flux-2025-02-22.txt"));
}

// Needs an item in each cell of the column: item() returns null for a cell without one. Cells that
// look empty must therefore hold an item with empty text.
QStringList column(const QTableWidget *table, int column)
{
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells << table->item(row, column)->text();
    return cells;
}

// Gives -1 when the name is not in the first column, which no caller checks for; the names used
// must be in the list shown.
int rowOf(const QTableWidget *table, const QString &name)
{
    return int(column(table, 0).indexOf(name));
}

} // namespace

class TestFluxWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void badFrequencyOpensNothing();
    void savedCopy();
    void dayWithoutValues();
    void insertTakesTheSelectedFlux();
    void download();
    void failedDownloadsChangeNothing_data();
    void failedDownloadsChangeNothing();
    void silentServerTimesOut();
    void estimatesAreMarked();
    void theFluxNearestInTime();
    void aKeptCopyWhenTheServiceIsDown();
    void closingEndsTheDownload();

private:
    // Opens the window from the field's context menu, as the user does.
    FluxWindow *open()
    {
        // Triggering runs the handler before trigger returns, so by then the window exists or the
        // refusal is already recorded.
        std::unique_ptr<QMenu> menu(form_->createSolarFluxMenu());
        QAction *action = nullptr;
        for (QAction *candidate : menu->actions())
            if (candidate->text() == "Солнечный поток на частоте…")
                action = candidate;
        if (!action)
            return nullptr;
        action->trigger();
        const QList<FluxWindow *> windows = form_->findChildren<FluxWindow *>();
        // Null tells the caller that the window was refused. A window from an earlier call that is
        // still alive would be found here too, so a test has to let it go before expecting null.
        return windows.isEmpty() ? nullptr : windows.last();
    }

    // One server for the whole run; initTestCase sets its routes once and the tests pick among
    // them by path.
    TestHttpServer server_;
    std::unique_ptr<QTemporaryDir> dir_;
    RecordingDialogs dialogs_;
    TForm1 *form_ = nullptr;
};

void TestFluxWindow::initTestCase()
{
    using A = TestHttpServer::Answer;
    server_.route("/7day_rad.txt", {A::Body, fixture(), true, {}});
    // A sound answer that is no list, so the content has to be checked and not just the HTTP
    // status.
    server_.route("/page.html", {A::Body, "<html><body>Moved</body></html>", true, {}});
    // 1.5 MiB, above the 1 MiB that the window's message names as its limit.
    server_.route("/huge", {A::Body, QByteArray(1536 * 1024, 'x'), false, {}});
    server_.route("/silent", {A::Silent, {}, true, {}});
    server_.route("/cut", {A::Body, fixture().left(3000), false, {}});
    server_.route("/trickle", {A::HeaderTrickle, {}, true, {}});
}

void TestFluxWindow::init()
{
    // The page's list alone, no feed of the real service; kept copies of this test only.
    dir_ = std::make_unique<QTemporaryDir>();
    // Set before the form is built, so that settings and kept lists are looked for in this test's
    // folder. An empty cache is also what lets the failure tests expect the words about no saved
    // list.
    qputenv("XDG_CONFIG_HOME", dir_->filePath("config").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", dir_->filePath("cache").toLocal8Bit());
    // Opening a file for writing does not create its folder, so the path is made first.
    QDir().mkpath(dir_->filePath("config/zorvan"));
    QFile settings(dir_->filePath("config/zorvan/Quenlo.ini"));
    // With the feed's address left empty, the address in the page's eWebUrl field is the one
    // source to ask.
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[URL]\r\nSOLAR_FLUX_FEED=\r\n");
    settings.close();
    dialogs_ = RecordingDialogs();
    form_ = new TForm1(dialogs_, builtInToolWindows);
    form_->show();
}

void TestFluxWindow::cleanup()
{
    delete form_;
    form_ = nullptr;
}

void TestFluxWindow::badFrequencyOpensNothing()
{
    form_->eMHz->setText("0");
    QVERIFY(!open());
    // The message has to come without a window; open returning null alone would also fit a missing
    // menu entry.
    QCOMPARE(dialogs_.shown, QStringList{"message: 周波数を入れてください"});
}

void TestFluxWindow::savedCopy()
{
    FluxWindow *window = open();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), "Солнечный поток");
    dialogs_.openPath = kFixture;
    window->openButton->click();
    // The feed's JSON files are offered beside the lists, under a Russian caption.
    QCOMPARE(dialogs_.offeredFilters.first(), "Списки потока (*.txt *.json)");
    QCOMPARE(window->days->count(), 7);
    // The list has seven days, but the last, 22 Feb, has no values (see dayWithoutValues), so the
    // day before is shown.
    QCOMPARE(window->days->currentText(), "2025 Feb 21");
    // Penticton measures 2800 MHz alone, which tells nothing of 1296 MHz.
    QCOMPARE(column(window->table, 0), QStringList({"Learmonth", "San Vito", "Sag Hill", "Palehua"}));
    QCOMPARE(column(window->table, 1), QStringList({"0500", "1200", "1700", "2300"}));
    QCOMPARE(window->table->item(rowOf(window->table, "Learmonth"), 2)->text(), "124.8");
    // The two measured frequencies that enclose 1296 MHz. The value lies between measurements, so
    // the note column stays empty, unlike at 144 MHz in estimatesAreMarked.
    QCOMPARE(window->table->item(rowOf(window->table, "Learmonth"), 3)->text(), "610–1415");
    QCOMPARE(column(window->table, 4), QStringList({"", "", "", ""}));
    QCOMPARE(window->table->horizontalHeaderItem(4)->text(), "Примечание");
    // The observatory nearest to noon now is chosen, so something is always chosen.
    QVERIFY(window->selectedObservatory());
    QVERIFY(window->insertButton->isEnabled());
    QVERIFY(!window->spectrum->grab().isNull());
    QCOMPARE(dialogs_.shown, QStringList{"open: Сохранённый список"});
    // The window, whatever it shows, fits the screen.
    const QSize room = window->screen()->availableGeometry().size();
    QVERIFY(window->width() <= room.width() && window->height() <= room.height());
    // The maximum is limited as well, so that later content or resizing cannot make the window
    // larger than the screen.
    QVERIFY(window->maximumWidth() <= room.width() && window->maximumHeight() <= room.height());
}

void TestFluxWindow::dayWithoutValues()
{
    FluxWindow *window = open();
    window->showList(fixture());
    window->days->setCurrentIndex(6);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the test
    // emits it.
    emit window->days->activated(6);
    QCOMPARE(dialogs_.shown, QStringList{"message: 2025 Feb 22 の値は一覧にありません"});
    QCOMPARE(window->table->rowCount(), 0);
    QVERIFY(!window->insertButton->isEnabled());
    QVERIFY(!window->spectrum->grab().isNull());
}

void TestFluxWindow::insertTakesTheSelectedFlux()
{
    FluxWindow *window = open();
    window->showList(fixture());
    window->days->setCurrentIndex(0);
    emit window->days->activated(0);
    window->table->selectRow(rowOf(window->table, "Learmonth"));
    window->insertButton->click();
    QCOMPARE(form_->eSolarFlux->text(), "126");
    // Inserting also closes the window; its removal needs the event loop, hence the wait.
    QTRY_COMPARE(form_->findChildren<FluxWindow *>().size(), 0);
    QCOMPARE(dialogs_.shown, QStringList());
}

void TestFluxWindow::download()
{
    form_->eWebUrl->setText(server_.url("/7day_rad.txt"));
    FluxWindow *window = open();
    window->downloadButton->click();
    // The click returns while the download is still running: cancel is available now and no longer
    // once the list is in.
    QVERIFY(window->cancelButton->isEnabled());
    QTRY_COMPARE(window->days->count(), 7);
    QVERIFY(!window->cancelButton->isEnabled());
    window->table->selectRow(rowOf(window->table, "Palehua"));
    window->insertButton->click();
    QCOMPARE(form_->eSolarFlux->text(), "139");
    QCOMPARE(dialogs_.shown, QStringList());
}

void TestFluxWindow::failedDownloadsChangeNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    // Ends each message because init left no kept copy to fall back on.
    const QString none = "。保存してある一覧もありません";
    // No route is set for this path, so the server answers 404.
    QTest::newRow("not found") << "/missing"
                               << "ファイルが見つかりません（HTTP 404）" + none;
    QTest::newRow("not a list") << "/page.html"
                                << "太陽電波フラックスの一覧ではありません" + none;
    QTest::newRow("too large") << "/huge"
                               << "1 MiB を超えています" + none;
    // The first 3000 bytes of a good list: a partial list must be refused whole, not shown as far
    // as it goes.
    QTest::newRow("cut short") << "/cut"
                               << "太陽電波フラックスの一覧ではありません" + none;
}

void TestFluxWindow::failedDownloadsChangeNothing()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    form_->eWebUrl->setText(server_.url(path.toLatin1()));
    FluxWindow *window = open();
    window->downloadButton->click();
    // The message is put together as the window does it: the address asked, then the reason from
    // the row.
    QTRY_COMPARE(dialogs_.shown, QStringList{"message: 一覧をダウンロードできませんでした: "
                                             + server_.url(path.toLatin1()) + " は" + message});
    QCOMPARE(window->table->rowCount(), 0);
    QVERIFY(!window->insertButton->isEnabled());
    QVERIFY(window->downloadButton->isEnabled());
    // 130 is the value the page starts with.
    QCOMPARE(form_->eSolarFlux->text(), "130");
}

void TestFluxWindow::silentServerTimesOut()
{
    // Declared before the window and so destroyed after it, since the window's callback writes
    // into this field.
    QLineEdit field("130");
    FluxWindow::Kept kept;
    FluxWindow::Sources sources{{str(server_.url("/silent"))}, 0, DownloadLimits{}, {}};
    // The window is built directly, without the form, so that the deadline can be cut to one
    // second; the expected message names that time.
    sources.limits.deadline = std::chrono::milliseconds(1000);
    FluxWindow window(
        dialogs_, sources, 1296, [&](int flux, const FluxSource &) { field.setText(QString::number(flux)); }, kept,
        nullptr);
    window.show();
    window.downloadButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs_.shown,
                              QStringList{"message: 一覧をダウンロードできませんでした: " + server_.url("/silent")
                                          + " は1 秒たっても届きません。保存してある一覧もありません"},
                              3000);
    QCOMPARE(field.text(), "130");

    // A cancel says nothing and lets the user try again.
    dialogs_.shown.clear();
    window.downloadButton->click();
    window.cancelButton->click();
    QVERIFY(window.downloadButton->isEnabled());
    // Longer than the one-second deadline, so a timeout still armed after the cancel would show
    // its message within this wait.
    QTest::qWait(1300);
    QCOMPARE(dialogs_.shown, QStringList());
}

void TestFluxWindow::estimatesAreMarked()
{
    form_->eMHz->setText("144");
    FluxWindow *window = open();
    window->showList(fixture());
    QCOMPARE(column(window->table, 0), QStringList({"Learmonth", "San Vito", "Sag Hill", "Palehua"}));
    QCOMPARE(column(window->table, 4), QStringList({"оценка", "оценка", "оценка", "оценка"}));
    window->table->selectRow(rowOf(window->table, "Learmonth"));
    window->insertButton->click();
    QCOMPARE(form_->eSolarFlux->text(), "19");
    // The window has to be gone before the next open, which would otherwise return this one
    // instead of null.
    QTRY_COMPARE(form_->findChildren<FluxWindow *>().size(), 0);

    dialogs_.shown.clear();
    // Reads as a valid number, 10¹⁰ MHz, and so reaches the range check instead of failing as
    // text.
    form_->eMHz->setText("1e10");
    QVERIFY(!open());
    QCOMPARE(dialogs_.shown,
             QStringList{"message: 太陽電波フラックスは 100 MHz から 50 GHz までの周波数でしか求められません"});
}

void TestFluxWindow::theFluxNearestInTime()
{
    // Measured at 06:00 UTC on 17 Feb: Learmonth's report of 05:00 is nearest, a day's others beside it.
    form_->setClock([] { return *readUtcTime("2025-02-17T06:00Z"); });
    FluxWindow *window = open();
    window->showList(readFixture("solar-radio-flux-2025-02-22.json"), "feed.json");
    // The list reaches past this day, so the day shown follows the clock set above and not the
    // newest entry.
    QCOMPARE(window->days->currentText(), "2025 Feb 17");
    QCOMPARE(window->table->item(window->table->selectedItems().first()->row(), 0)->text(), "Learmonth");
    const QStringList lines = window->nearestLabel->text().split('\n');
    // The offset is report minus measurement: 05:00 less 06:00 is -1.0 hours.
    QVERIFY2(lines.first().startsWith("Ближайший: Learmonth, -1.0 ч: "), qPrintable(lines.first()));
    QVERIFY(lines.last().startsWith("Разброс "));
    QVERIFY(lines.last().endsWith("станций " + QString::number(window->atTime().observatories.size())));
    // The spread is optional and is dereferenced further down, so its presence is checked first.
    QVERIFY(window->atTime().spread);
    // The value refused for its quality flag is said to be left out.
    QVERIFY(window->sourceLabel->text().contains("Не учтено: 1 значение с отметкой качества, 2 неполных отчёта"));
    QVERIFY(window->sourceLabel->toolTip().contains("Learmonth 2025-02-17 0500 UTC, 2695 MHz: suspect"));
    // Put into the page, the record names the spread.
    window->insertButton->click();
    // The window goes away after an insertion once events are processed, so no wait may come
    // between the click above and the last use of its pointer below.
    form_->PageControl1->setCurrentWidget(form_->TabSheet4);
    form_->bCalc3->click();
    // The spread is held as a fraction: 0.05 would appear in the record as 5.0 %.
    QVERIFY2(form_->Memo3->toPlainText().contains(
                 ", разброс " + QString::fromStdString(fixedDecimals(*window->atTime().spread * 100, 1)) + " %"),
             qPrintable(form_->Memo3->toPlainText()));
}

void TestFluxWindow::aKeptCopyWhenTheServiceIsDown()
{
    // Downloaded once, kept; the next time nothing answers, the copy is shown with its age.
    form_->eWebUrl->setText(server_.url("/7day_rad.txt"));
    FluxWindow *window = open();
    window->downloadButton->click();
    QTRY_COMPARE(window->days->count(), 7);
    window->close();
    // The first window must be gone, so that the next open returns a new one that has no list of
    // its own.
    QTRY_COMPARE(form_->findChildren<FluxWindow *>().size(), 0);
    form_->eWebUrl->setText("http://127.0.0.1:1/7day_rad.txt");
    window = open();
    window->downloadButton->click();
    QTRY_COMPARE(dialogs_.shown.size(), 1);
    QCOMPARE(dialogs_.shown.first(), "message: ダウンロードできなかったので、0 分前に保存した一覧を使います（"
                                         + server_.url("/7day_rad.txt") + "）");
    // The label names the address the copy came from, not the one that has just failed.
    QVERIFY(window->sourceLabel->text().startsWith("Список: " + server_.url("/7day_rad.txt")));
}

void TestFluxWindow::closingEndsTheDownload()
{
    // Counted before the download starts, as the number to return to.
    const int sockets = socketCount();
    form_->eWebUrl->setText(server_.url("/trickle"));
    FluxWindow *window = open();
    window->downloadButton->click();
    // Gives the connection time to be set up, so that the close meets a download in progress.
    QTest::qWait(300);
    QElapsedTimer clock;
    clock.start();
    window->close();
    QTRY_COMPARE(form_->findChildren<FluxWindow *>().size(), 0);
    QVERIFY(clock.elapsed() < 100);
    // The window may vanish before its connection does, so the sockets are waited for separately.
    QTRY_COMPARE_WITH_TIMEOUT(socketCount(), sockets, 500);
    QCOMPARE(dialogs_.shown, QStringList());
}

QTEST_MAIN(TestFluxWindow)
#include "tst_fluxwindow.moc"
