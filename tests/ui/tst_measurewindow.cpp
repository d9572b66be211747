// The measurement window over Hamlib's dummy rotator in-process and an rtl_tcp server whose
// noise follows where the dummy points, through a 2° beam onto the sun at its place now: the run
// fills the strip chart and the series while the window answers, ends with the series' report
// and hands its readings on; "Стоп" keeps what was read; closing in the middle waits for nothing.
#include "journal/measurementlog.h"
#include "journal/measurementlogpath.h"
#include "recordingdialogs.h"
#include "recordingsink.h"
#include "rtltcpserver.h"
#include "simulatedsun.h"
#include "station/hamlibrotator.h"
#include "testsupport.h"
#include "ui/measurewindow.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <atomic>
#include <fstream>

namespace {

// The dummy rotator, its every position read kept for the simulated receiver.
class WatchedRotator : public Rotator
{
public:
    // Keeps references to the caller's two atomics, so these must outlive the wrapper. The inner
    // rotator is owned here and does the real work.
    WatchedRotator(std::unique_ptr<Rotator> inner, std::atomic<double> &az, std::atomic<double> &el)
        : inner_(std::move(inner)),
          az_(az),
          el_(el)
    {}
    RotatorRange range() const override { return inner_->range(); }
    // A position is stored when somebody asks for it, so the simulated receiver follows what the
    // window last read, not the target given to moveTo().
    RotatorPosition position() override
    {
        const RotatorPosition at = inner_->position();
        az_ = at.azimuth;
        el_ = at.elevation;
        return at;
    }
    void moveTo(const RotatorPosition &target) override { inner_->moveTo(target); }
    void stop() override { inner_->stop(); }

private:
    std::unique_ptr<Rotator> inner_;
    std::atomic<double> &az_, &el_;
};

} // namespace

// Closes a loop round the window: it polls the rotator, WatchedRotator leaves the position in az_
// and el_, the server's level function turns them into noise, and the window reads that noise as
// its measurement. init() sets up the sun and the server before a test function runs, and window()
// then writes the settings with that server's port, so it has to come after init().
class TestMeasureWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void runsAndHandsOnItsReadings();
    void stopKeepsWhatWasRead();
    void closesWithoutWaiting();

private:
    std::unique_ptr<MeasureWindow> window(const QString &cycles);

    QTemporaryDir dir_;
    RecordingDialogs dialogs_;
    RecordingSink sink_;
    // Built from sink_, so it has to stay declared below it.
    MathLibrary math_{sink_};
    std::string locator_;
    std::atomic<double> az_{0}, el_{0};
    SimulatedSun sun_;
    // Declared after az_, el_ and sun_, which its level function reads through this: members are
    // destroyed in reverse order, so the server goes first.
    std::unique_ptr<TestRtlTcpServer> server_;
    std::vector<SeriesReading> handedOn_;
    std::string handedNote_;
};

void TestMeasureWindow::init()
{
    dialogs_.taken();
    handedOn_.clear();
    // Sends whatever is looked up under the XDG data directory into the temporary one, away from
    // the user's own files. The directory lives as long as the test object, so its files carry
    // over from one test function to the next.
    qputenv("XDG_DATA_HOME", dir_.filePath("data").toLocal8Bit());
    locator_ = sunnyLocator();
    // Has to pass before the next line dereferences the locator's centre.
    QVERIFY(!locator_.empty());
    sun_.where = *locatorCentre(locator_);
    TestRtlTcpServer::Script script;
    // The level is an amplitude and the rise adds to power, hence the root: a rise of 0 gives 8, a
    // rise of 3 gives 8 * sqrt(4) = 16, four times the power.
    script.level = [this] { return 8 * std::sqrt(1 + sun_.rise({az_, el_}, unixSeconds(utcNowToTheSecond()))); };
    server_ = std::make_unique<TestRtlTcpServer>(script);
}

std::unique_ptr<MeasureWindow> TestMeasureWindow::window(const QString &cycles)
{
    const std::string path = dir_.filePath(QStringLiteral("Quenlo.ini")).toStdString();
    // The stream is a temporary, closed at the end of the statement, so the settings are on disk
    // before the window is made. Opening truncates the file, which matters because the port
    // belongs to the current server.
    std::ofstream(path) << "[ROTATOR]\nMODEL=1\nSLEW=6\n[RECEIVER]\nADDRESS=127.0.0.1:" << server_->port()
                        << "\nRATE=240000\n";
    MeasurementFields station;
    station.locator = locator_;
    station.dish = "8102";
    station.freq = "1296";
    MeasureWindow::Page page{
        station,
        [] { return std::string("100"); },
        path,
        [this](const RotatorAddress &address, std::chrono::milliseconds timeout) -> std::unique_ptr<Rotator> {
            // Wraps the rotator the window asks for, so that its position reads reach az_ and el_
            // as well.
            return std::make_unique<WatchedRotator>(openHamlibRotator(address, timeout), az_, el_);
        },
        [this](const std::vector<SeriesReading> &readings, const std::string &note) {
            handedOn_ = readings;
            handedNote_ = note;
        },
        nullptr,
    };
    auto made = std::make_unique<MeasureWindow>(dialogs_, math_, std::move(page), nullptr);
    // The unique_ptr owns the window; if closing deleted it too, it would be destroyed twice.
    made->setAttribute(Qt::WA_DeleteOnClose, false);
    made->cycles->setText(cycles);
    made->dwell->setText("0.5");
    made->settle->setText("0.2");
    // Three times the 2° beam, so the cold reading is taken well off the sun.
    made->coldOffset->setText("6");
    made->show();
    return made;
}

void TestMeasureWindow::runsAndHandsOnItsReadings()
{
    const auto made = window("2");
    made->startButton->click();
    QCOMPARE(dialogs_.taken(), QStringList());
    QVERIFY(!made->startButton->isEnabled() && made->stopButton->isEnabled());
    // The window answers while the antenna turns and the readings come.
    QTRY_VERIFY_WITH_TIMEOUT(
        made->antenna->text().startsWith("Антенна AZ= ") && made->target->text() != "Цель AZ= — EL= —", 5000);
    // One line break means two lines, one for each of the two cycles asked for.
    QTRY_VERIFY_WITH_TIMEOUT(made->readings->toPlainText().count('\n') == 1, 40000);
    QTRY_VERIFY_WITH_TIMEOUT(made->startButton->isEnabled(), 20000);
    QCOMPARE(made->status->text(), "Измерение закончено");
    QVERIFY2(made->report->toPlainText().contains("n = 2"), qPrintable(made->report->toPlainText()));
    QVERIFY(made->report->toPlainText().contains("Solar FLUX = 100"));
    made->seriesButton->click();
    QCOMPARE(int(handedOn_.size()), 2);
    QVERIFY(!handedOn_.front().time.empty() && !handedOn_.front().volts);
    QVERIFY(handedNote_.find("Отсчёты: ") != std::string::npos);
    // Logged once, however often asked.
    made->logButton->click();
    made->logButton->click();
    QCOMPARE(made->status->text(), "Уже в журнале.");
    // Reads the journal back from disk. The count of 1 holds because no other test function
    // presses the log button, though they share the data directory.
    QCOMPARE(
        int(MeasurementLog(measurementLogPath(), MeasurementLog::Access::Read).records(std::nullopt, false).size()), 1);
}

void TestMeasureWindow::stopKeepsWhatWasRead()
{
    const auto made = window("5");
    made->startButton->click();
    // No line break alone would also be true of an empty box; with the second condition it means
    // exactly one reading.
    QTRY_VERIFY_WITH_TIMEOUT(made->readings->toPlainText().count('\n') == 0 && !made->readings->toPlainText().isEmpty(),
                             40000);
    made->stopButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(made->startButton->isEnabled(), 5000);
    // With one reading in, the stop falls in the second of five cycles, hence 2/5 here and n = 1
    // in the report.
    QVERIFY2(made->status->text().startsWith("測定を止めました（2/5 周目"), qPrintable(made->status->text()));
    QVERIFY2(made->report->toPlainText().contains("n = 1"), qPrintable(made->report->toPlainText()));
    QVERIFY(made->seriesButton->isEnabled());
}

void TestMeasureWindow::closesWithoutWaiting()
{
    auto made = window("5");
    made->startButton->click();
    // A shown position proves the run is under way, so the window is destroyed in the middle of
    // it.
    QTRY_VERIFY_WITH_TIMEOUT(made->antenna->text().startsWith("Антенна AZ= "), 5000);
    QElapsedTimer clock;
    clock.start();
    made.reset();
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
}

// Q_OBJECT stands in a .cpp file here, so the generated moc file has to be included below the
// class.
QTEST_MAIN(TestMeasureWindow)
#include "tst_measurewindow.moc"
