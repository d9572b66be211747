// The tool windows keep the user's work for the session: a series not saved is not lost to Esc
// or to closing, the points, the feed's values and the flux list come back when a window opens
// again, the feed window follows the page, and the flux chart holds its own estimate.
#include "journal/measurementlog.h"
#include "processresources.h"
#include "runtime/formatting.h"
#include "recordingdialogs.h"
#include "testsupport.h"
#include "ui/Main.h"
#include "ui/dishfitwindow.h"
#include "ui/feedwindow.h"
#include "ui/fluxwindow.h"
#include "ui/serieswindow.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

// Drives the tool windows through a real main window and checks what is left of the user's work
// after each is closed, reopened or saved. Each test gets a fresh form and a fresh temporary
// directory, so the log on disk counts only that test's records. The scripted dialogs answer the
// question about unsaved work, so the answer has to be set before the key or the close that asks.
// Tool windows are found as children of the form, where a closed one stays until it is destroyed;
// the tests wait for that before they open the next. The declaration here lets the answer serve as
// a column of test data.
Q_DECLARE_METATYPE(UnsavedAnswer)

class TestSessionWork : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this pair around each test function and around each data row, so rows do not
    // see each other's windows, records or boxes.
    void init();
    void cleanup();
    void escWithUnsavedReadings_data();
    void escWithUnsavedReadings();
    void aSavedSeriesClosesWithoutAQuestion();
    void theMainWindowAsksToo();
    void windowsOpenWithTheirWork();
    void theFeedWindowFollowsThePage();
    void theFluxChartHoldsItsEstimate();

private:
    // Gives null when no such window exists. Visibility plays no part: a closed window still
    // counts until it is destroyed.
    template <class Window> Window *opened() { return form_->findChildren<Window *>().value(0); }
    // Two readings of the page, as the user adds them.
    SeriesWindow *seriesWithReadings()
    {
        // The page's own button opens the window, so the connection between the two is tested as
        // well. Null comes back if nothing opened, which is why callers verify the pointer first.
        form_->bSeries->click();
        SeriesWindow *window = opened<SeriesWindow>();
        if (window) {
            window->addButton->click();
            window->addButton->click();
        }
        return window;
    }
    FluxWindow *openFlux()
    {
        // The caller owns the menu the form creates. The window is looked up among the form's
        // children, so it outlives the menu. If no action has this text nothing is triggered and
        // the result is null.
        std::unique_ptr<QMenu> menu(form_->createSolarFluxMenu());
        for (QAction *action : menu->actions())
            if (action->text() == "Солнечный поток на частоте…")
                action->trigger();
        return opened<FluxWindow>();
    }
    int loggedRecords() const
    {
        // Before the first save there may be no file at all; that counts as no records and the log
        // is not opened.
        if (!QFile::exists(dir_->filePath("data/zorvan/measurements.sqlite")))
            return 0;
        // Opened for reading on each call, so the count comes from what has reached the disk and
        // not from anything the window holds.
        MeasurementLog log(dir_->filePath("data/zorvan/measurements.sqlite").toStdString(),
                           MeasurementLog::Access::Read);
        return int(log.records().size());
    }
    // Keeps the boxes that asked about unsaved work; messages and errors are recorded in the same
    // list under other prefixes.
    static QStringList questions(const QStringList &shown) { return shown.filter(QRegularExpression("^unsaved: ")); }

    std::unique_ptr<QTemporaryDir> dir_;
    RecordingDialogs dialogs_;
    // Deleted by hand in cleanup(), while the dialogs it was built with and its directory still
    // exist.
    TForm1 *form_ = nullptr;
};

void TestSessionWork::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // The variables are set before the form is made, so that its settings and its log land in the
    // temporary directory and never in the user's own.
    qputenv("XDG_CONFIG_HOME", dir_->filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir_->filePath("data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", dir_->filePath("cache").toLocal8Bit());
    // Drops the boxes and the scripted answers left by the test before.
    dialogs_ = RecordingDialogs();
    form_ = new TForm1(dialogs_, builtInToolWindows);
    form_->show();
}

void TestSessionWork::cleanup()
{
    // The tool windows still open are children of the form and go with it.
    delete form_;
    form_ = nullptr;
}

void TestSessionWork::escWithUnsavedReadings_data()
{
    QTest::addColumn<UnsavedAnswer>("answer");
    QTest::addColumn<bool>("stays");
    // The number of records in the log after Esc. The next two columns describe a second window,
    // opened once the first is gone.
    QTest::addColumn<int>("logged");
    QTest::addColumn<int>("rowsOnReopening");
    QTest::addColumn<bool>("asksAgain");

    QTest::newRow("stay: the window and its readings stay") << UnsavedAnswer::Stay << true << 0 << 2 << true;
    // One record is written. The reopened window has no rows, and with nothing in it closes
    // without a question.
    QTest::newRow("save: into the log, and the next series starts empty")
        << UnsavedAnswer::Save << false << 1 << 0 << false;
    // Discarded by mistake, the series is still there for the session.
    QTest::newRow("discard: gone from the screen, not from the session")
        << UnsavedAnswer::Discard << false << 0 << 2 << false;
}

void TestSessionWork::escWithUnsavedReadings()
{
    QFETCH(UnsavedAnswer, answer);
    QFETCH(bool, stays);
    QFETCH(int, logged);
    QFETCH(int, rowsOnReopening);
    QFETCH(bool, asksAgain);

    SeriesWindow *window = seriesWithReadings();
    QVERIFY(window);
    QTest::keyClicks(window->note, "new LNA");
    // Set before the key, because the question is asked and answered while Esc is being handled.
    dialogs_.unsavedAnswer = answer;
    QTest::keyClick(window, Qt::Key_Escape);
    // taken() also empties the list, so the count at the end of the test covers the second window
    // alone.
    QCOMPARE(questions(dialogs_.taken()).size(), 1);
    QCOMPARE(window->isVisible(), stays);
    QCOMPARE(loggedRecords(), logged);
    // After "stay" the window is still open with both readings, so there is nothing to reopen.
    if (stays) {
        QCOMPARE(window->table->rowCount(), 2);
        return;
    }
    // Destruction needs the event loop. Without the wait the lookup below could find the old
    // window instead of the new one.
    QTRY_VERIFY(!opened<SeriesWindow>());

    form_->bSeries->click();
    SeriesWindow *again = opened<SeriesWindow>();
    QVERIFY(again);
    QCOMPARE(again->table->rowCount(), rowsOnReopening);
    // The note belongs to the kept series, so it is expected back only together with its rows.
    if (rowsOnReopening > 0)
        QCOMPARE(again->note->text(), "new LNA");
    dialogs_.unsavedAnswer = UnsavedAnswer::Discard;
    again->close();
    // For the discarded series this shows that two restored readings do not bring the question
    // back: the user has already answered for them.
    QCOMPARE(questions(dialogs_.taken()).size(), asksAgain ? 1 : 0);
}

void TestSessionWork::aSavedSeriesClosesWithoutAQuestion()
{
    SeriesWindow *window = seriesWithReadings();
    QVERIFY(window);
    // Saving writes the record at once, without waiting for the window to close.
    window->saveButton->click();
    QCOMPARE(loggedRecords(), 1);
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(questions(dialogs_.taken()), QStringList());
    // The old window has to be gone before the second series is started, or its readings would be
    // added to the wrong one.
    QTRY_VERIFY(!opened<SeriesWindow>());

    // Changed after saving, it asks again.
    SeriesWindow *changed = seriesWithReadings();
    QVERIFY(changed);
    changed->saveButton->click();
    // The remove button works on the selected row. Taking one of the two readings away makes the
    // saved series differ from its record.
    changed->table->selectRow(0);
    changed->removeButton->click();
    // Empties the list, so that what is counted next was asked by the close alone.
    dialogs_.taken();
    changed->close();
    QCOMPARE(questions(dialogs_.taken()).size(), 1);
}

void TestSessionWork::theMainWindowAsksToo()
{
    SeriesWindow *window = seriesWithReadings();
    QVERIFY(window);
    // The answer to the series window's question also holds back the main window: both have to
    // remain on screen.
    dialogs_.unsavedAnswer = UnsavedAnswer::Stay;
    form_->close();
    QCOMPARE(questions(dialogs_.taken()).size(), 1);
    QVERIFY(form_->isVisible());
    QVERIFY(window->isVisible());

    // The same series is asked about a second time, since staying settled nothing. Saving lets the
    // program close and leaves exactly one record, not one for each attempt.
    dialogs_.unsavedAnswer = UnsavedAnswer::Save;
    form_->close();
    QCOMPARE(questions(dialogs_.taken()).size(), 1);
    QVERIFY(!form_->isVisible());
    QCOMPARE(loggedRecords(), 1);
}

void TestSessionWork::windowsOpenWithTheirWork()
{
    // The measured points, typed in.
    form_->bFitPoints->click();
    DishFitWindow *fit = opened<DishFitWindow>();
    QVERIFY(fit);
    const double xs[] = {0, 100, 200, 300, 400, 500, 600, 700};
    for (const double x : xs) {
        // Read before the click, so it is the index of the row about to be added.
        const int row = fit->model->rowCount();
        fit->addRowButton->click();
        fit->model->setText(row, 0, QString::number(x));
        // Heights of the parabola (490000 − x²) / 2000, which is 245 at the centre and 0 at x =
        // 700, with 0.2 taken off in even rows and added in odd ones. Row 0 gets 244.8, row 1 gets
        // 240.2, row 3 gets 200.2. The scatter keeps the points from lying exactly on a curve.
        fit->model->setText(row, 1, QString::number((490000 - x * x) / 2000 + (row % 2 ? 0.2 : -0.2)));
    }
    // A ninth row, left blank: the window has to bring back unfinished rows as well, which is why
    // 9 rows are expected below for 8 points.
    fit->addRowButton->click();
    // Twice the largest x, so the outermost point lies on the rim.
    fit->diameter->setText("1400");
    const QString fitted = fit->result->toPlainText();
    // Makes sure that the text remembered above reports a fit. Otherwise an unchanged error text
    // would pass the comparison after reopening. The text is also what is printed if there is no
    // fit.
    QVERIFY2(fit->fit(), qPrintable(fitted));
    fit->close();
    QTRY_VERIFY(!opened<DishFitWindow>());
    form_->bFitPoints->click();
    fit = opened<DishFitWindow>();
    QVERIFY(fit);
    QCOMPARE(fit->model->rowCount(), 9);
    QCOMPARE(fit->model->text(3, 0), "300");
    QCOMPARE(fit->diameter->text(), "1400");
    // Nothing has been typed since reopening, so the same text means the result was worked out
    // again or kept, not merely the table refilled.
    QCOMPARE(fit->result->toPlainText(), fitted);
    fit->close();

    // The feed, its blockage and surface error.
    form_->bFeed->click();
    FeedWindow *feed = opened<FeedWindow>();
    QVERIFY(feed);
    feed->feedBy->setCurrentIndex(1);
    feed->feedValue->setText("90");
    feed->blockage->setText("250");
    feed->rms->setText("0.8");
    // Closed without any button that would confirm the values; closing alone has to keep them.
    feed->close();
    QTRY_VERIFY(!opened<FeedWindow>());
    form_->bFeed->click();
    feed = opened<FeedWindow>();
    QVERIFY(feed);
    QCOMPARE(feed->feedBy->currentIndex(), 1);
    QCOMPARE(feed->feedValue->text(), "90");
    QCOMPARE(feed->blockage->text(), "250");
    QCOMPARE(feed->rms->text(), "0.8");
    feed->close();

    // The flux list read.
    FluxWindow *flux = openFlux();
    QVERIFY(flux);
    // The list is handed over as text, so the test needs neither the network nor a file dialog.
    flux->showList(readFixture(QStringLiteral("solar_radio_flux-2025-02-22.txt")));
    QCOMPARE(flux->days->count(), 7);
    flux->close();
    QTRY_VERIFY(!opened<FluxWindow>());
    flux = openFlux();
    QVERIFY(flux);
    QCOMPARE(flux->days->count(), 7);
    // The list was never emptied in this test, so this covers every window above: none of them
    // asked or complained when closed.
    QCOMPARE(dialogs_.shown, QStringList());
}

void TestSessionWork::theFeedWindowFollowsThePage()
{
    // Set before the window opens, to show that it starts from the page's value.
    form_->eFd->setText("0.5");
    form_->bFeed->click();
    FeedWindow *feed = opened<FeedWindow>();
    QVERIFY(feed);
    QVERIFY(feed->result());
    QCOMPARE(feed->result()->fd, 0.5);
    // A copy of the number, because the result it came from is replaced when the page changes.
    const double atHalf = feed->result()->total;

    // Changed while the window is open. The result is read straight away, with no event loop in
    // between, so it has to follow within the edit itself.
    form_->eFd->setText("0.35");
    QVERIFY(feed->result());
    QCOMPARE(feed->result()->fd, 0.35);
    QVERIFY(feed->result()->total != atHalf);
    // The total is a fraction and the page's field takes a percentage with one decimal: 0.6
    // becomes "60.0".
    const QString total = QString::fromStdString(fixedDecimals(feed->result()->total * 100, 1));
    feed->useButton->click();
    QCOMPARE(form_->eKouritsu->text(), total);

    // A page whose f/D the feed cannot work with leaves nothing to transfer.
    form_->bFeed->click();
    feed = opened<FeedWindow>();
    QVERIFY(feed);
    // The window had a usable f/D until now. The earlier result must be dropped, not left standing
    // for a page it no longer fits.
    form_->eFd->setText("0.2");
    QVERIFY(!feed->result());
    QVERIFY(!feed->useButton->isEnabled());
}

void TestSessionWork::theFluxChartHoldsItsEstimate()
{
    // Far above the list's highest frequency, the selected observatory's figure is extrapolated
    // above every measured one; its marker is drawn inside the chart.
    form_->eMHz->setText("24048");
    FluxWindow *flux = openFlux();
    QVERIFY(flux);
    flux->showList(readFixture(QStringLiteral("solar_radio_flux-2025-02-22.txt")));
    // With no observatory selected there would be no marker, and the count below would fail for
    // another reason.
    QVERIFY(flux->selectedObservatory());
    const QImage chart = flux->spectrum->grab().toImage();
    // Counts pixels of exactly the marker's colour; one blended with its surroundings at the edge
    // does not match. That is why the threshold of 40 lies well below the circle's full area of
    // about 78.
    int marker = 0;
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x)
            marker += chart.pixelColor(x, y) == QColor(250, 210, 40);
    // A whole marker of radius 5 fills some fifty pixels; one cut by the chart's edge a third.
    QVERIFY2(marker >= 40, qPrintable(QString::number(marker)));
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the test class is declared in this source file.
QTEST_MAIN(TestSessionWork)
#include "tst_sessionwork.moc"
