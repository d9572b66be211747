// The G/T record in the window: the station dialog and its settings, the flux's source, and
// the report's filled and added lines.
#include "recordingdialogs.h"
#include "testsupport.h"
#include "ui/Main.h"
#include "ui/budgetwindow.h"
#include "ui/fluxwindow.h"
#include "ui/stationdialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened reads as empty. It is opened without text mode, so the \r\n line
// ends reach the comparisons unchanged.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A text that ends in a line break gives an empty last element, which is why expected lists end in
// "" and why seven lines count as 8.
QStringList reportLines(const QPlainTextEdit *memo)
{
    return memo->toPlainText().split('\n');
}

} // namespace

// Each test drives the real window through its widgets, then looks at three results: the bytes of
// the settings file, the messages recorded in dialogs_, and the text of the report. init() and
// cleanup() give every test its own settings directory, recorder and window, so tests can run in
// any order.
class TestGtRecordWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stationIsSavedAndUsed();
    void badStationIsNotSaved_data();
    void badStationIsNotSaved();
    void theRotatorsLinkIsKept_data();
    void theRotatorsLinkIsKept();
    void fluxSourceUntilTyped();
    void receiverPredictsTheSunNoise();

private:
    // The click returns while the dialog is still open, and the dialog is then found among the
    // form's children. The last one is taken because children are listed in order of creation. A
    // saved dialog stays a child until it is deleted, so tests wait for the count to reach 0
    // before they open another. Gives null if no dialog appeared.
    StationDialog *openStation()
    {
        form_->bStation->click();
        const QList<StationDialog *> dialogs = form_->findChildren<StationDialog *>();
        return dialogs.isEmpty() ? nullptr : dialogs.last();
    }

    // Valid once init() has made config_; the window finds the same file through XDG_CONFIG_HOME.
    QString settings() const { return config_->filePath("zorvan/Quenlo.ini"); }

    // Replaced in init(); the directory of the test before is removed from disk with its contents
    // at that moment.
    std::unique_ptr<QTemporaryDir> config_;
    RecordingDialogs dialogs_;
    TForm1 *form_ = nullptr;
};

void TestGtRecordWindow::init()
{
    config_ = std::make_unique<QTemporaryDir>();
    // Must be set before the form is built, so that neither reading nor saving touches the
    // settings of the user who runs the tests.
    qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    QDir().mkpath(config_->filePath("zorvan"));
    QFile file(settings());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Seeds a comment, two foreign sections and CRLF line ends but no [STATION], so that a save
    // has to show both that it adds its section and that it leaves the rest as it was.
    file.write("; mine\r\n[URL]\r\nSOLAR_FLUX=http://example.org/list.txt\r\n\r\n[OTHER]\r\nKEEP=1\r\n");
    // Closing flushes the text, since the window and readAll() open the file on their own.
    file.close();
    dialogs_ = RecordingDialogs();
    form_ = new TForm1(dialogs_, builtInToolWindows);
    // The report prints this time and works out the sun's position from it, so EL, AZ and the
    // galactic coordinates below hold for this minute alone.
    form_->setClock([] { return *readUtcTime("2025-02-16T10:00Z"); });
    form_->show();
}

// Runs after a failed test too, where a QVERIFY has returned early; the form takes its open child
// windows with it.
void TestGtRecordWindow::cleanup()
{
    delete form_;
    form_ = nullptr;
}

void TestGtRecordWindow::stationIsSavedAndUsed()
{
    StationDialog *station = openStation();
    QVERIFY(station);
    QCOMPARE(station->windowTitle(), "Станция");
    QCOMPARE(station->locator->text(), QString());
    // Typed in mixed case on purpose: the file, the report and the reopened dialog must all give
    // KP20le.
    station->locator->setText("kp20LE");
    station->dish->setText("3000");
    station->saveButton->click();
    QCOMPARE(dialogs_.shown, QStringList());
    // The whole file is compared, so the old lines must survive byte for byte. The sun size was
    // left blank and gets no line.
    QCOMPARE(readAll(settings()), QByteArray("; mine\r\n[URL]\r\nSOLAR_FLUX=http://example.org/list.txt\r\n\r\n"
                                             "[OTHER]\r\nKEEP=1\r\n[STATION]\r\nLOCATOR=KP20le\r\nDISH_MM=3000\r\n"));

    form_->eMHz->setText("10368");
    form_->bCalc3->click();
    const QStringList lines = reportLines(form_->Memo3);
    // With a locator known, the line of EL and AZ is filled in.
    QCOMPARE(lines.mid(0, 2), QStringList({"Измерение: дата и время 2025-02-16 @ 10:00 UTC", "EL= 17.4  AZ= 171.3"}));
    // mid(9) runs to the end, so nothing may follow the corrected G/T but the empty string of the
    // last line break. No sun size was typed, so K = 1.202 rests on the program's own.
    QCOMPARE(lines.mid(9), QStringList({"Станция: KP20le", "Солнце в Галактике: l = 44.5, b = -47.1",
                                        "ШДН 0.68 гр, K = 1.202", "G/T с поправкой = 17.85  db/k", ""}));

    // The dialog shows what was saved.
    QTRY_COMPARE(form_->findChildren<StationDialog *>().size(), 0);
    station = openStation();
    QCOMPARE(station->locator->text(), "KP20le");
    QCOMPARE(station->dish->text(), "3000");
    QCOMPARE(station->sunSize->text(), QString());

    // A sun wider than the beam: its own size, and the warning that the disk is resolved.
    station->sunSize->setText("0.7");
    station->saveButton->click();
    // The new value joins the existing [STATION] section after the dish instead of starting a
    // second section.
    QVERIFY(readAll(settings()).endsWith("DISH_MM=3000\r\nSUN_DEG=0.7\r\n"));
    form_->bCalc3->click();
    // Index 11 is the line of the beam and K, as before. The beam of 0.68 degrees is now narrower
    // than the sun of 0.7, so K rises from 1.202 to 1.418 and the warning takes index 12, where
    // the corrected G/T stood.
    QCOMPARE(
        reportLines(form_->Memo3).mid(11, 2),
        QStringList({"ШДН 0.68 гр, K = 1.418",
                     "ビームが太陽より狭く、太陽が分解されています: 補正 K は太陽面の明るさの分布によって変わります"}));
}

// The third column decides which way the test goes: text that starts with "message: " means the
// save must be refused.
void TestGtRecordWindow::theRotatorsLinkIsKept_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("park");
    QTest::addColumn<QString>("saved"); // the [ROTATOR] lines, or the message
    // The address is split at the colon into HOST and PORT, and the park azimuth becomes a line of
    // its own.
    QTest::newRow("a host and its port") << "127.0.0.1:4540"
                                         << "20"
                                         << "[ROTATOR]\r\nHOST=127.0.0.1\r\nPORT=4540\r\nPARK_AZ=20\r\n";
    // Blank parts leave no line behind: neither PORT nor PARK_AZ may appear.
    QTest::newRow("a host alone") << "shack.local"
                                  << ""
                                  << "[ROTATOR]\r\nHOST=shack.local\r\n";
    QTest::newRow("a port of no number")
        << "shack.local:rot"
        << ""
        << "message: ローテーターは rotctld のアドレスを HOST か HOST:PORT で入れてください";
    // 600 lies above the upper limit of 540, while the address beside it is good, so the message
    // can come from the azimuth alone.
    QTest::newRow("a park azimuth past its range")
        << "shack.local"
        << "600"
        << "message: パーク位置の方位（PARK_AZ）は -180 から 540 までの度で入れてください";
}

void TestGtRecordWindow::theRotatorsLinkIsKept()
{
    // What `zorvan-calc point` reads when no --rotator is given, saved beside the station.
    QFETCH(QString, address);
    QFETCH(QString, park);
    QFETCH(QString, saved);
    // Taken before the dialog opens, so a refused save can be shown to have changed no byte.
    const QByteArray before = readAll(settings());
    StationDialog *station = openStation();
    // A good locator keeps the station part from being refused, which leaves the rotator fields as
    // the one possible cause of a message.
    station->locator->setText("KP20le");
    station->rotator->setText(address);
    station->parkAzimuth->setText(park);
    station->saveButton->click();
    if (saved.startsWith("message: ")) {
        QCOMPARE(dialogs_.shown, QStringList{saved});
        QCOMPARE(readAll(settings()), before);
        return;
    }
    QCOMPARE(dialogs_.shown, QStringList());
    // The [ROTATOR] section must close the file, behind the [STATION] lines saved in the same
    // click.
    QVERIFY2(readAll(settings()).endsWith(saved.toUtf8()), readAll(settings()).constData());
    // A successful save closes the dialog; its deletion needs the event loop, hence the wait.
    QTRY_COMPARE(form_->findChildren<StationDialog *>().size(), 0);
    QCOMPARE(openStation()->rotator->text(), address);
}

// Each row has one bad field, with the others good or blank, so the message names the field under
// test.
void TestGtRecordWindow::badStationIsNotSaved_data()
{
    QTest::addColumn<QString>("locator");
    QTest::addColumn<QString>("dish");
    QTest::addColumn<QString>("sunSize");
    QTest::addColumn<QString>("noiseFigure");
    QTest::addColumn<QString>("message");
    // Three characters match none of the accepted lengths 4, 6, 8 and 10.
    QTest::newRow("a locator too short")
        << "KP2"
        << ""
        << ""
        << ""
        << "message: ロケーターが正しくありません（JO65、KP20le、FN31pr54 のように 4、6、8、10 文字で）";
    // The lower limit is exclusive: 0 is refused, although a blank dish is allowed.
    QTest::newRow("a dish of 0") << "KP20"
                                 << "0"
                                 << ""
                                 << ""
                                 << "message: パラボラの直径は mm で 0 より大きく 1000000 までの数を入れてください（例: 3000）";
    // A decimal comma must be refused as a whole, not read as 3000 up to the comma.
    QTest::newRow("a dish with a comma") << "KP20"
                                         << "3000,5"
                                         << ""
                                         << ""
                                         << "message: パラボラの直径は mm で 0 より大きく 1000000 までの数を入れてください（例: 3000）";
    QTest::newRow("a sun of 0") << "KP20"
                                << "3000"
                                << "0"
                                << ""
                                << "message: 太陽の大きさは度で 5 以下の正の数を入れてください（例: 0.5）";
    QTest::newRow("a negative noise figure")
        << "KP20"
        << "3000"
        << ""
        << "-1"
        << "message: 受信機の雑音指数は dB で 0 から 30 までの数を入れてください（例: 0.5）";
}

void TestGtRecordWindow::badStationIsNotSaved()
{
    QFETCH(QString, locator);
    QFETCH(QString, dish);
    QFETCH(QString, sunSize);
    QFETCH(QString, noiseFigure);
    QFETCH(QString, message);
    const QByteArray before = readAll(settings());
    StationDialog *station = openStation();
    station->locator->setText(locator);
    station->dish->setText(dish);
    station->sunSize->setText(sunSize);
    station->noiseFigure->setText(noiseFigure);
    station->saveButton->click();
    QCOMPARE(dialogs_.shown, QStringList{message});
    QCOMPARE(readAll(settings()), before);
    // The dialog stays open after a refusal, so the user can correct the field without typing the
    // rest again.
    QVERIFY(station->isVisible());
}

void TestGtRecordWindow::fluxSourceUntilTyped()
{
    // The test owns the menu. It is destroyed when the test returns, before cleanup() deletes the
    // form.
    std::unique_ptr<QMenu> menu(form_->createSolarFluxMenu());
    for (QAction *action : menu->actions()) {
        if (action->text() == "Солнечный поток на частоте…")
            action->trigger();
    }
    // value(0) gives null on an empty list, so a menu entry that was not found fails at the next
    // check instead of crashing.
    FluxWindow *window = form_->findChildren<FluxWindow *>().value(0);
    QVERIFY(window);
    // A stored list replaces the live one, which keeps the rows and the figures below fixed.
    window->showList(readFixture(QStringLiteral("solar_radio_flux-2025-02-22.txt")));
    window->days->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // test emits it.
    emit window->days->activated(0);
    window->table->selectRow(0);
    window->insertButton->click();
    // The list's 125.8 arrives rounded to a whole number; the report still quotes 125.8 as its
    // source.
    QCOMPARE(form_->eSolarFlux->text(), "126");

    form_->bCalc4->click();
    // Measured at 10:00 that day, Learmonth's figure of 05:00 is the one nearest in time: it
    // comes with the observatories' spread at that hour.
    QCOMPARE(reportLines(form_->Memo3).mid(7),
             QStringList({"Поток: Learmonth 0500 UTC 2025 Feb 16, 125.8 (610–1415 MHz), разброс 6.7 %", ""}));

    // A figure typed by hand has no source.
    form_->eSolarFlux->setFocus();
    // Real key events are sent because setText() would not count as editing by the user: Backspace
    // makes 126 into 12, and the 7 makes it 127.
    QTest::keyClick(form_->eSolarFlux, Qt::Key_Backspace);
    QTest::keyClicks(form_->eSolarFlux, "7");
    form_->bCalc4->click();
    // Seven lines and the empty end: the source line that stood at index 7 is gone.
    QCOMPARE(reportLines(form_->Memo3).size(), 8);
    QCOMPARE(reportLines(form_->Memo3)[3], "Solar FLUX = 127");
}

void TestGtRecordWindow::receiverPredictsTheSunNoise()
{
    StationDialog *station = openStation();
    station->dish->setText("3000");
    station->noiseFigure->setText("0.5");
    station->loss->setText("0.2");
    station->saveButton->click();
    // A blank locator is written as an empty LOCATOR line, while the blank sun size has no line at
    // all.
    QVERIFY(readAll(settings()).endsWith("[STATION]\r\nLOCATOR=\r\nDISH_MM=3000\r\nNF_DB=0.5\r\nLOSS_DB=0.2\r\n"));

    // The budget window before any measurement: the design page's dish and frequency.
    form_->eFreq->setText("2320");
    form_->bBudget->click();
    BudgetWindow *budget = form_->findChildren<BudgetWindow *>().value(0);
    QVERIFY(budget);
    QCOMPARE(budget->windowTitle(), "Бюджет станции");
    QCOMPARE(budget->mhz->text(), "2320");
    QCOMPARE(budget->noiseFigure->text(), "0.5");
    QCOMPARE(budget->measured->text(), QString());
    budget->close();
    // The old window must be gone, because value(0) below takes the first one found and would pick
    // it again.
    QTRY_COMPARE(form_->findChildren<BudgetWindow *>().size(), 0);

    // A measurement: its report says what the station should have read and how far it is off,
    // and the budget window takes its frequency, flux and sun noise.
    form_->eMHz->setText("1296");
    // Index 1 is the decibels page, to which eSunDb and bCalc4 belong.
    form_->PageControl2->setCurrentIndex(1);
    form_->eSunDb->setText("14.2");
    form_->bCalc4->click();
    const QString prediction = reportLines(form_->Memo3).filter("Прогноз").value(0);
    // The difference has to be negative here. If the report had no such line, prediction would be
    // empty and the check would fail.
    QVERIFY2(prediction.startsWith("Прогноз шума Солнца ") && prediction.contains(", разница -"),
             qPrintable(prediction));
    form_->bBudget->click();
    budget = form_->findChildren<BudgetWindow *>().value(0);
    QVERIFY(budget);
    QCOMPARE(budget->mhz->text(), "1296");
    QCOMPARE(budget->measured->text(), "14.20");
    QCOMPARE(budget->flux->text(), form_->eSolarFlux->text());
    const QStringList lines = budget->reportLines();
    // Strips the label, leaving the figure with its unit as the budget window prints it.
    const QString predicted = lines.filter("Шум Солнца ").value(0).mid(QStringLiteral("Шум Солнца ").size());
    // The report and the budget window must predict the same figure. The comma closes the
    // comparison, so a figure that merely begins with the same digits does not pass.
    QVERIFY2(prediction.startsWith("Прогноз шума Солнца " + predicted + ","), qPrintable(lines.join(" | ")));
    QVERIFY(lines.contains("Измерено 14.20 db"));
    budget->close();
    QTRY_COMPARE(form_->findChildren<BudgetWindow *>().size(), 0);

    // The page's own figure, not the two decimals its field shows: typed over, the field is read
    // as typed; typed back, it is the figure again.
    form_->eSunDb->setText("14.237");
    form_->bCalc4->click();
    form_->bBudget->click();
    budget = form_->findChildren<BudgetWindow *>().value(0);
    QCOMPARE(budget->measured->text(), "14.24");
    // 14.237 shows as 14.24, but the calculation must still hold all three decimals.
    QCOMPARE(budget->result()->inputs.measuredDb, std::optional(14.237));
    budget->measured->setText("14.3");
    QCOMPARE(budget->result()->inputs.measuredDb, std::optional(14.3));
    budget->measured->setText("14.24");
    QCOMPARE(budget->result()->inputs.measuredDb, std::optional(14.237));

    // A field that is no figure: its message in place of the report, and no chart to mislead.
    budget->noiseFigure->setText("x");
    QCOMPARE(budget->reportLines(), QStringList{"雑音指数は dB で 0 から 30 までの数にしてください"});
    // The result must be empty as well, so that figures from the last good input do not linger.
    QVERIFY(!budget->result());
}

// Supplies main(). The moc output is included after it because the Q_OBJECT class is defined in
// this source file, and the generated code needs that definition.
QTEST_MAIN(TestGtRecordWindow)
#include "tst_gtrecordwindow.moc"
