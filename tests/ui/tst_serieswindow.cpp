// The series window and the log window: readings added and left out with the result at
// once, saved to a real log, listed, opened back, deleted after a question, exported.
#include "calc/gtseries.h"
#include "journal/measurementlog.h"
#include "physics/sunposition.h"
#include "runtime/formatting.h"
#include "recordingdialogs.h"
#include "recordingsink.h"
#include "testsupport.h"
#include "ui/Main.h"
#include "ui/logwindow.h"
#include "ui/serieswindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

// Drives the series window and the log window through the main form, over a real log file in a
// temporary directory. Readings are taken from the page's fields by the add button, and an edit in
// the table recomputes the report at once. What the windows save is checked by opening the same
// file with a separate MeasurementLog, and records written that way are in turn expected in the
// log window. Closed windows are deleted later by the event loop, so a test waits until they are
// gone before it opens another.
class TestSeriesWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readingsAndTheResult();
    void savedListedOpenedDeleted();
    void aSavedSeriesStaysOneRecord();
    void aBandListsWhatTheCommandLists();
    void aLoggedRecordOpensAtItsOwnTime();
    void theLogFollowsSavesElsewhere();
    void aDamagedLogLeavesTheRestWorking();
    void measuredReadingsKeepTheirNumbers();

private:
    // Null when the button opened nothing, which callers check before use. The first child found
    // is returned, so a series window closed earlier must already be gone.
    SeriesWindow *openSeries()
    {
        form_->bSeries->click();
        return form_->findChildren<SeriesWindow *>().value(0);
    }
    LogWindow *openLog()
    {
        form_->bLog->click();
        return form_->findChildren<LogWindow *>().value(0);
    }
    // Has to name the place the program itself uses under XDG_DATA_HOME. Worked out at each call,
    // since dir_ is new for every test.
    QString logPath() const { return dir_->filePath("data/zorvan/measurements.sqlite"); }

    std::unique_ptr<QTemporaryDir> dir_;
    RecordingDialogs dialogs_;
    TForm1 *form_ = nullptr;
};

void TestSeriesWindow::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // Both variables are set before the form is built, so that settings and log are looked for
    // under the temporary directory and not in the user's own.
    qputenv("XDG_CONFIG_HOME", dir_->filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir_->filePath("data").toLocal8Bit());
    // Assigned in place, which empties the list of dialogs shown and puts the prepared answers
    // back to their defaults.
    dialogs_ = RecordingDialogs();
    form_ = new TForm1(dialogs_, builtInToolWindows);
    // Readings and records are stamped from this clock, so the times expected below hold on
    // whatever day the tests run.
    form_->setClock([] { return *readUtcTime("2025-02-16T10:00Z"); });
    form_->show();
}

void TestSeriesWindow::cleanup()
{
    // Takes the windows that are the form's children with it. It runs after a failed check too,
    // where the test has returned early.
    delete form_;
    form_ = nullptr;
}

void TestSeriesWindow::readingsAndTheResult()
{
    SeriesWindow *series = openSeries();
    QVERIFY(series);
    QCOMPARE(series->windowTitle(), "Серия измерений");
    // Each click takes the page's fields as they stand, so the voltage is typed first.
    for (const char *sun : {"1.61", "1.59", "1.63"}) {
        form_->eSun->setText(sun);
        series->addButton->click();
    }
    QCOMPARE(series->table->rowCount(), 3);
    QCOMPARE(series->table->item(1, 1)->text(), "2025-02-16T10:00Z");
    // The time shown whole; the empty column of decibels no wider than its caption.
    QVERIFY(series->table->columnWidth(1) >= series->table->fontMetrics().horizontalAdvance("2025-02-16T10:00Z"));
    QVERIFY(series->table->columnWidth(4) < series->table->columnWidth(1));
    // n is the number of readings that count towards the interval, not the number of rows.
    QVERIFY(series->reportLines().filter("(95 %, n = 3)").size() == 1);
    QCOMPARE(series->reportLines().first(), "Измерение: дата и время 2025-02-16 @ 10:00 UTC");

    // Left out by its check box: recomputed at once.
    series->table->item(1, 0)->setCheckState(Qt::Unchecked);
    QVERIFY(series->reportLines().filter("(95 %, n = 2)").size() == 1);
    // The row stays in the report under its own number, marked as not counted.
    QCOMPARE(series->reportLines().filter(QRegularExpression("^2  2025-02-16T10:00Z .*  не учтено$")).size(), 1);

    // Readings of another day date the record by their own times, whatever the clock says.
    const char *times[] = {"2025-02-10T08:00Z", "2025-02-10T08:04Z", "2025-02-10T08:02Z"};
    for (int row = 0; row < 3; ++row)
        series->table->item(row, 1)->setText(times[row]);
    // The mean of the counted times, 08:00 and 08:02. With the 08:04 reading in, it would be
    // 08:02.
    QCOMPARE(series->reportLines().first(), "Измерение: дата и время 2025-02-10 @ 08:01 UTC"); // the second is left out
    // This row is still left out, so its unreadable time does no harm and the date stays as it
    // was.
    series->table->item(1, 1)->setText("banana");
    QCOMPARE(series->reportLines().first(), "Измерение: дата и время 2025-02-10 @ 08:01 UTC");
    // This row counts, and a time without a date cannot be read, so a message naming the reading
    // takes the first line.
    series->table->item(0, 1)->setText("10:05");
    QVERIFY(series->reportLines().first().startsWith("読み取り 1: 時刻 '10:05' が読めません"));
    for (int row = 0; row < 3; ++row)
        series->table->item(row, 1)->setText("2025-02-16T10:00Z");

    // A reading typed wrong answers with the page's message.
    series->table->item(0, 2)->setText("1,61");
    QCOMPARE(series->reportLines(), QStringList{"読み取り 1: サンAF電圧にエラーがあります"});
    series->table->item(0, 2)->setText("1.61");

    // Decibels, as the page's second tab gives them.
    form_->PageControl2->setCurrentIndex(1);
    series->addButton->click();
    QCOMPARE(series->readings().back().volts, false);
    // Four rows now, three counted: two in volts and this one in decibels, with the second still
    // left out.
    QVERIFY(series->reportLines().filter("(95 %, n = 3)").size() == 1);

    // Copied whole, each line ending in CR LF.
    series->copyButton->click();
    QCOMPARE(QApplication::clipboard()->text(), series->reportLines().join("\r\n") + "\r\n");
    // Every wrong entry above was answered in the report; none of them opened a dialog.
    QCOMPARE(dialogs_.shown, QStringList());
}

void TestSeriesWindow::savedListedOpenedDeleted()
{
    SeriesWindow *series = openSeries();
    for (const char *sun : {"1.61", "1.59"}) {
        form_->eSun->setText(sun);
        series->addButton->click();
    }
    series->note->setText("новый МШУ");
    series->saveButton->click();
    QCOMPARE(dialogs_.shown, QStringList());
    QCOMPARE(series->status->text(), "Сохранено в журнал.");
    {
        // Read through a connection of its own, so this sees what reached the file and not what
        // the window remembers.
        const std::vector<LogRecord> records = MeasurementLog(str(logPath()), MeasurementLog::Access::Read).records();
        QCOMPARE(int(records.size()), 1);
        QCOMPARE(records[0].note, std::string("новый МШУ"));
        QCOMPARE(int(records[0].readings.size()), 2);
        QCOMPARE(records[0].n, 2);
    }
    series->close();
    // close() only starts the deletion. Were the old window still there, the lookup after "open"
    // below could find it instead of the one made from the log.
    QTRY_COMPARE(form_->findChildren<SeriesWindow *>().size(), 0);

    LogWindow *log = openLog();
    QVERIFY(log);
    QCOMPARE(log->windowTitle(), "Журнал измерений");
    QCOMPARE(log->table->rowCount(), 1);
    QCOMPARE(log->bands->currentText(), "1296");
    QCOMPARE(log->table->item(0, 6)->text(), "новый МШУ");
    QVERIFY(!log->chart->grab().isNull());

    // Exported as CSV, and the chart as a picture.
    dialogs_.savePath = dir_->filePath("log.csv");
    log->exportButton->click();
    QFile csv(dialogs_.savePath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // One line for the column names and one for the single record.
    QCOMPARE(csv.readAll().count("\r\n"), 2);
    dialogs_.savePath = dir_->filePath("history.png");
    log->chartButton->click();
    // Loading the file back also shows that it is a readable picture; a failed load would have an
    // empty size.
    QCOMPARE(QImage(dialogs_.savePath).size(), QSize(900, 500));

    // Opened back into the series window.
    log->table->selectRow(0);
    log->openButton->click();
    SeriesWindow *again = form_->findChildren<SeriesWindow *>().value(0);
    QVERIFY(again);
    QCOMPARE(again->table->rowCount(), 2);
    QCOMPARE(again->note->text(), "новый МШУ");

    // Deleted only after "yes".
    dialogs_.shown.clear();
    // Set before the click, because the question is asked and answered inside it.
    dialogs_.answer = false;
    log->deleteButton->click();
    QCOMPARE(log->table->rowCount(), 1);
    dialogs_.answer = true;
    // The row is still chosen after the refusal, so the second click asks about the same record.
    log->deleteButton->click();
    QCOMPARE(log->table->rowCount(), 0);
    QCOMPARE(dialogs_.shown.size(), 2);
    QVERIFY(dialogs_.shown.first().startsWith("ask: 2025-02-16T10:00Z の測定（1296.0 MHz）を測定記録から消しますか？"));
    QCOMPARE(int(MeasurementLog(str(logPath()), MeasurementLog::Access::Read).records().size()), 0);
}

void TestSeriesWindow::aSavedSeriesStaysOneRecord()
{
    // Opens the file anew at each call, so every check sees the log as last saved.
    const auto records = [this] { return MeasurementLog(str(logPath()), MeasurementLog::Access::Read).records(); };
    SeriesWindow *series = openSeries();
    for (const char *sun : {"1.61", "1.59"}) {
        form_->eSun->setText(sun);
        series->addButton->click();
    }
    series->note->setText("a");
    series->saveButton->click();
    // Kept to compare with after the amendment, when the clock has moved on.
    const std::string time = records().at(0).timeUtc;
    // A note typed away and back is no change: nothing to ask.
    QTest::keyClicks(series->note, "b");
    QTest::keyClick(series->note, Qt::Key_Backspace);
    dialogs_.shown.clear();
    // With unsaved changes this would ask through the dialogs; the note equals the saved one
    // again, so it agrees without a question.
    QVERIFY(series->mayClose());
    QCOMPARE(dialogs_.shown, QStringList());
    // A changed note amends the one record, its time kept, whenever it is saved.
    form_->setClock([] { return *readUtcTime("2025-02-16T11:30Z"); });
    // Typed at the cursor, which stands after the "a", so the note becomes "ab"; the "c" further
    // down makes it "abc" in the same way.
    QTest::keyClicks(series->note, "b");
    series->saveButton->click();
    QCOMPARE(series->status->text(), "Запись в журнале исправлена.");
    QCOMPARE(int(records().size()), 1);
    QCOMPARE(records().at(0).note, std::string("ab"));
    QCOMPARE(records().at(0).timeUtc, time);
    series->close();
    QTRY_COMPARE(form_->findChildren<SeriesWindow *>().size(), 0);

    // Opened from the log and changed, Esc's "save" amends it too.
    LogWindow *log = openLog();
    log->table->selectRow(0);
    log->openButton->click();
    SeriesWindow *opened = form_->findChildren<SeriesWindow *>().value(0);
    QTest::keyClicks(opened->note, "c");
    // The answer has to be ready before Esc, which closes the window and asks about the changed
    // note on the way.
    dialogs_.unsavedAnswer = UnsavedAnswer::Save;
    QTest::keyClick(opened, Qt::Key_Escape);
    QTRY_COMPARE(form_->findChildren<SeriesWindow *>().size(), 0);
    // The opened window knows which record it came from: a save without that would have left two.
    QCOMPARE(int(records().size()), 1);
    QCOMPARE(records().at(0).note, std::string("abc"));
    QCOMPARE(int(records().at(0).readings.size()), 2);
}

void TestSeriesWindow::aBandListsWhatTheCommandLists()
{
    // Two tunings of 23 cm, 1400 MHz 8 % above them, and 3 cm.
    {
        QDir().mkpath(QFileInfo(logPath()).path());
        MeasurementLog log(str(logPath()), MeasurementLog::Access::Write);
        int minute = 0;
        for (const double mhz : {1296.4, 1296.6, 1400.0, 10368.0}) {
            LogRecord record;
            // The times run from 10:00 to 10:03 in the order of the list, which makes the 10368
            // MHz record the newest.
            record.timeUtc = "2025-02-16T10:0" + std::to_string(minute++) + "Z";
            record.mhz = mhz;
            record.n = 1;
            record.gtDb = 1;
            log.save(record);
        }
    }
    LogWindow *log = openLog();
    QVERIFY(log);
    QStringList names;
    for (int i = 0; i < log->bands->count(); ++i)
        names << log->bands->itemText(i);
    // 1296.4 and 1296.6 fall under one name, though the second would round to 1297, while 1400 is
    // far enough off to be a band of its own.
    QCOMPARE(names, (QStringList{"Все", "1296", "1400", "10368"}));
    // The newest record's band first.
    QCOMPARE(log->bands->currentText(), "10368");
    const MeasurementLog read(str(logPath()), MeasurementLog::Access::Read);
    // Starts after "Все", which is not a frequency.
    for (int i = 1; i < log->bands->count(); ++i) {
        log->bands->setCurrentIndex(i);
        // The band is rebuilt from the name alone, so the number shown, 1296, must still find
        // records at 1296.4 and 1296.6.
        const std::vector<LogRecord> listed = read.records(Band{log->bands->itemText(i).toDouble()}, false);
        QCOMPARE(log->table->rowCount(), int(listed.size()));
        for (int row = 0; row < log->table->rowCount(); ++row)
            QCOMPARE(log->table->item(row, 0)->text(), QString::fromStdString(listed[std::size_t(row)].timeUtc));
    }
    log->bands->setCurrentIndex(1);
    // Guards the loop above, which would also pass if the window and the log agreed on a wrong
    // list.
    QCOMPARE(log->table->rowCount(), 2);
}

void TestSeriesWindow::aLoggedRecordOpensAtItsOwnTime()
{
    // Saved a week ago at JO65 with a flux from the list, its readings without times of their own.
    LogRecord saved;
    saved.timeUtc = "2025-02-10T08:00Z";
    saved.locator = "JO65";
    saved.mhz = 1296;
    saved.flux = 125;
    saved.fluxSource = "Learmonth 0500 UTC 2025 Feb 10, 125.2 (610–1415 MHz)";
    saved.readings = {{true, "1.61", "1.0", "", "", true, {}}, {true, "1.59", "1.0", "", "", true, {}}};
    saved.n = 2;
    MeasurementLog(str(logPath()), MeasurementLog::Access::Write).save(saved);
    LogWindow *log = openLog();
    log->table->selectRow(0);
    log->openButton->click();
    SeriesWindow *series = form_->findChildren<SeriesWindow *>().value(0);
    QVERIFY(series);
    const QStringList lines = series->reportLines();
    // The form's clock stands at 16 February, so this day can only have come from the record.
    QCOMPARE(lines.first(), "Измерение: дата и время 2025-02-10 @ 08:00 UTC");
    // Worked out here from the record's locator and time; at the clock's time the sun would stand
    // elsewhere and the line would differ.
    const SkyPosition sun = sunPosition(*locatorCentre("JO65"), *readUtcTime("2025-02-10T08:00Z"));
    QCOMPARE(lines[1], QString::fromStdString("EL= " + fixedDecimals(sun.elevation, 1)
                                              + "  AZ= " + fixedDecimals(sun.azimuth, 1)));
    QVERIFY(lines.contains("Станция: JO65"));
    QVERIFY(lines.contains("Поток: Learmonth 0500 UTC 2025 Feb 10, 125.2 (610–1415 MHz)"));
    // Saved again, it keeps that day.
    series->saveButton->click();
    // The record is the only one in the log, so front() is the one just saved again.
    QCOMPARE(MeasurementLog(str(logPath()), MeasurementLog::Access::Read).records().front().timeUtc,
             std::string("2025-02-10T08:00Z"));
}

void TestSeriesWindow::theLogFollowsSavesElsewhere()
{
    LogWindow *log = openLog();
    QCOMPARE(log->table->rowCount(), 0);
    // Nothing to act on: nothing that would silently do nothing.
    for (QPushButton *button : {log->openButton, log->deleteButton, log->exportButton, log->chartButton})
        QVERIFY2(!button->isEnabled(), qPrintable(button->text()));
    QVERIFY(log->refreshButton->isEnabled());
    // Another program saves: the window shows it without being asked.
    LogRecord saved;
    saved.timeUtc = "2025-02-16T10:00Z";
    saved.mhz = 10368;
    saved.flux = 130;
    saved.n = 1;
    MeasurementLog(str(logPath()), MeasurementLog::Access::Write).save(saved);
    // The window takes notice of the file by itself, some time after the save, hence the wait.
    QTRY_COMPARE(log->table->rowCount(), 1);
    QVERIFY(log->exportButton->isEnabled() && log->chartButton->isEnabled());
    // Export and chart need only rows in the list; opening and deleting need one of them chosen.
    QVERIFY(!log->openButton->isEnabled());
    log->table->selectRow(0);
    QVERIFY(log->openButton->isEnabled() && log->deleteButton->isEnabled());
    // Saved a second time the record becomes a second row with the same time, so only its id can
    // tell the chosen one from the new one.
    MeasurementLog(str(logPath()), MeasurementLog::Access::Write).save(saved);
    QTRY_COMPARE(log->table->rowCount(), 2);
    // The chosen record stays chosen, now below the newer one.
    QCOMPARE(log->table->selectedItems().value(0)->row(), 1);
    // Ids count from 1 in a fresh log, so the older record is the one in the second row.
    QCOMPARE(log->shown()[1].id, 1LL);
}

void TestSeriesWindow::aDamagedLogLeavesTheRestWorking()
{
    // QFile creates the file but not the directories above it.
    QDir().mkpath(QFileInfo(logPath()).path());
    QFile file(logPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a log");
    file.close();
    // The log window still opens, with an empty table, after the error has been shown.
    LogWindow *log = openLog();
    QCOMPARE(dialogs_.shown,
             QStringList{
                 "error: measurements.sqlite は Zorvan の測定記録ではありません（SQLite のファイルではありません）."});
    QCOMPARE(log->table->rowCount(), 0);
    SeriesWindow *series = openSeries();
    series->addButton->click();
    series->saveButton->click();
    // Adding the reading raised nothing; the second error is the save's.
    QCOMPARE(dialogs_.shown.size(), 2);
    QVERIFY(dialogs_.shown.last().startsWith("error: "));
    form_->bCalc3->click();
    // The page computes from its starting fields, as nothing was typed, and does not need the log.
    QVERIFY(form_->Memo3->toPlainText().contains("G/T = -1.01"));
    QFile kept(logPath());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The failed save must leave the foreign file as it was, neither replaced nor emptied.
    QCOMPARE(kept.readAll(), QByteArray("not a log"));
}

void TestSeriesWindow::measuredReadingsKeepTheirNumbers()
{
    // Two readings as the noise meter hands them on: with two, the interval moves with the
    // figures' third decimals, which their texts leave out.
    const std::vector<SeriesReading> measured{
        measuredSunNoise(6.907671978796676, readReadingTime("2025-02-16T10:00:15Z")),
        measuredSunNoise(7.075432198765432, readReadingTime("2025-02-16T10:00:35Z"))};
    // Copies with the measured number taken away, so that only the two-decimal text is left to
    // compute from.
    std::vector<SeriesReading> typed = measured;
    for (SeriesReading &reading : typed)
        reading.sunDbMeasured.reset();
    // The page's flux and frequency, and no station: the record the window takes.
    RecordingSink sink;
    // Computes the report without the window, from the page's flux and frequency. std::get throws
    // if the outcome holds no result, which ends the test rather than comparing nothing.
    const auto reportOf = [&](const std::vector<SeriesReading> &readings) {
        const SunNoiseFields fields{form_->eSolarFlux->text().toStdString(), form_->eMHz->text().toStdString()};
        const Outcome<SeriesResult> outcome = measureSeries(fields, readings, GtRecord(), MathLibrary(sink));
        QStringList lines;
        for (const std::string &line : std::get<SeriesResult>(outcome).report)
            lines << QString::fromStdString(line);
        return lines;
    };
    const QStringList ofNumbers = reportOf(measured);
    // The rest rests on this difference. The figures lie 0.1678 dB apart, but rounded to 6.91 and
    // 7.08 they lie 0.17 apart, enough to move the interval.
    QVERIFY(ofNumbers != reportOf(typed));

    SeriesWindow *series = openSeries();
    QVERIFY(series);
    series->setReadings(measured, {}, SeriesWindow::Readings::New);
    // The cell shows two decimals while the report below must come from the whole number behind
    // it.
    QCOMPARE(series->table->item(0, 4)->text(), "6.91");
    QCOMPARE(series->reportLines(), ofNumbers);
    // Typed over, a cell is read as typed; typed back as it showed, it is the figure again.
    series->table->item(0, 4)->setText("6.95");
    // Its measured number is gone already, so the expected report mixes a typed first reading with
    // a measured second one.
    typed[0].sunDb = "6.95";
    QCOMPARE(series->reportLines(), reportOf({typed[0], measured[1]}));
    series->table->item(0, 4)->setText("6.91");
    // The window must have kept the number while the cell read 6.95; computed from the text 6.91
    // the report would differ.
    QCOMPARE(series->reportLines(), ofNumbers);

    // Saved, and opened back from the log, the same figures.
    series->saveButton->click();
    QCOMPARE(series->status->text(), "Сохранено в журнал.");
    series->close();
    QTRY_COMPARE(form_->findChildren<SeriesWindow *>().size(), 0);
    LogWindow *log = openLog();
    log->table->selectRow(0);
    log->openButton->click();
    SeriesWindow *again = form_->findChildren<SeriesWindow *>().value(0);
    QVERIFY(again);
    // The log has to carry the whole number as well as the text, or the reopened series would give
    // the rounded report.
    QCOMPARE(again->reportLines(), ofNumbers);
    QCOMPARE(dialogs_.shown, QStringList());
}

QTEST_MAIN(TestSeriesWindow)
#include "tst_serieswindow.moc"
