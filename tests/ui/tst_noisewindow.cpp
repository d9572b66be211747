// The noise meter window: a recording opened from a file off the window's thread, its steps
// found and sent to the series as readings; the live input where a sound card exists, and a
// clear word where none does.
#include "recordingdialogs.h"
#include "rtltcpserver.h"
#include "soundfiles.h"
#include "testsupport.h"
#include "settings/inifile.h"
#include "settings/receiversettings.h"
#include "settings/settingslocation.h"
#include "ui/Main.h"
#include "ui/noisewindow.h"
#include "ui/serieswindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

// Drives the noise meter window through the main form, pressing its buttons and reading its report
// lines. Qt Test calls init() before each test and cleanup() after it, so every test has its own
// form and temporary directory. Sounds are synthesised with known power ratios, and the expected
// decibels follow from them. Files and live sound are read while the event loop runs, so a test
// waits for the count of readings before it presses a button that evaluates them.
class TestNoiseWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fileStepsIntoTheSeries();
    void driftTakesTheStationsSun();
    void liveInput();
    void sdrOverRtlTcp();
    void keptForTheSession();

private:
    // Presses the form's button and looks the window up among the form's children; value(0) gives
    // null when there is none. A closed window must be gone before the next call, or the old one
    // could be the one found.
    NoiseWindow *open()
    {
        form_->bNoise->click();
        return form_->findChildren<NoiseWindow *>().value(0);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    // The form is built on this object, and the tests set openPath after that, so it has to
    // outlive form_.
    RecordingDialogs dialogs_;
    TForm1 *form_ = nullptr;
};

void TestNoiseWindow::init()
{
    // Replacing the pointer removes the previous test's directory with its sounds.
    dir_ = std::make_unique<QTemporaryDir>();
    dialogs_ = RecordingDialogs();
    form_ = new TForm1(dialogs_, builtInToolWindows);
    form_->setClock([] { return *readReadingTime("2025-02-16T10:00:00Z"); });
    form_->show();
}

void TestNoiseWindow::cleanup()
{
    // Done here and not at the end of a test, because a failed check returns from the test at once
    // and cleanup() still runs.
    delete form_;
    form_ = nullptr;
}

void TestNoiseWindow::fileStepsIntoTheSeries()
{
    NoiseWindow *window = open();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), "Шумомер");
    const QString sound = dir_->filePath("sun.wav");
    // The amplitude is 0.01 in 0–20 s and 40–60 s, and √10 times that in 20–40 s and 60–80 s.
    // Power goes as amplitude squared, so each sun stretch is 10 times the sky, 10 dB.
    QVERIFY(writeSound(sound, 80, 8000, [](double t, double gaussian) {
        return gaussian * (int(t / 20) % 2 ? 0.01 * std::sqrt(10.0) : 0.01);
    }));
    dialogs_.openPath = sound;
    window->fileButton->click();
    // 80 s at one reading per 0.5 s.
    QTRY_COMPARE(int(window->recording().readings.size()), 160);
    QCOMPARE(window->reportLines().first(), "Запись 80.0 с, отсчётов 160 по 0.50 с");
    QVERIFY(!window->seriesButton->isEnabled());
    QVERIFY(!window->chart->grab().isNull());

    window->start->setText("2025-02-16T10:00:00Z");
    window->stepsButton->click();
    // Two rises, at 20 s and 60 s, give two lines; the third word of a line is its decibels.
    const QStringList sunNoise = window->reportLines().filter("Шум Солнца ");
    QCOMPARE(sunNoise.size(), 2);
    for (const QString &line : sunNoise)
        QVERIFY2(std::abs(line.section(' ', 2, 2).toDouble() - 10) < 0.05, qPrintable(line));
    QVERIFY(window->seriesButton->isEnabled());
    window->seriesButton->click();
    SeriesWindow *series = form_->findChildren<SeriesWindow *>().value(0);
    QVERIFY(series);
    const std::vector<SeriesReading> readings = series->readings();
    QCOMPARE(int(readings.size()), 2);
    QVERIFY(!readings[0].volts);
    // The start typed above plus 30 s, the middle of the first sun stretch, 20–40 s.
    QCOMPARE(readings[0].time, std::string("2025-02-16T10:00:30Z"));

    // Marked: the cold sky first, the sun 10 dB above it.
    window->cold->setText("2-18");
    // Seconds from the start of the recording, each mark 2 s clear of the change at 20 s.
    window->sun->setText("22-38");
    window->markedButton->click();
    const QStringList marked = window->reportLines().filter("Шум Солнца ");
    QCOMPARE(marked.size(), 1);
    QVERIFY2(std::abs(marked.first().section(' ', 2, 2).toDouble() - 10) < 0.05, qPrintable(marked.first()));

    // Marked stretches that hold no readings say so.
    window->cold->setText("500-600");
    window->sun->setText("22-38");
    window->markedButton->click();
    // The message replaces the whole report, and the series button, enabled by the earlier result,
    // goes off again.
    QCOMPARE(window->reportLines(), QStringList{"区間に読み取りがありません: 録音の長さの中で選んでください"});
    QVERIFY(!window->seriesButton->isEnabled());
}

void TestNoiseWindow::driftTakesTheStationsSun()
{
    // The station's sun, 1°, is the disc taken out of the drift, not the default 0.5°.
    qputenv("XDG_CONFIG_HOME", dir_->filePath("config").toLocal8Bit());
    QDir().mkpath(dir_->filePath("config/zorvan"));
    QFile settings(dir_->filePath("config/zorvan/Quenlo.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[STATION]\r\nLOCATOR=JO65\r\nSUN_DEG=1\r\n");
    // Closed before the window opens, so that the text is on disk when the settings are read.
    settings.close();
    NoiseWindow *window = open();
    const QString sound = dir_->filePath("drift.wav");
    // Over the 600 s u runs from -1 to 1 and the power is 1 + 9·2^(-4u²): 10 at the middle, 5.5 at
    // u = ±0.5. The half-power width is thus 300 s, about 1.25° of hour angle, or 1.15° on the sky
    // at the June sun's declination, still wider than the 1° disc to be taken out.
    QVERIFY(writeSound(sound, 600, 2000, [](double t, double gaussian) {
        const double u = (t - 300) / 300;
        return gaussian * 0.01 * std::sqrt(1 + 9 * std::exp(-4 * std::log(2.0) * u * u));
    }));
    dialogs_.openPath = sound;
    window->fileButton->click();
    QTRY_COMPARE(int(window->recording().readings.size()), 1200);
    // Puts the peak, 300 s in, at 11:00:00Z.
    window->start->setText("2025-06-21T10:55:00Z");
    window->driftButton->click();
    QCOMPARE(window->reportLines().filter("Уг.3дБ ").size(), 1);
    QVERIFY2(window->reportLines().filter("Уг.3дБ ").first().endsWith(" гр (диск Солнца 1.00 гр вычтен)"),
             qPrintable(window->reportLines().join('\n')));
}

void TestNoiseWindow::liveInput()
{
    NoiseWindow *window = open();
    // Which half of the test runs depends on the machine.
    if (QMediaDevices::audioInputs().isEmpty()) {
        // No sound card: said in the window, the file and the SDR still open to it.
        QCOMPARE(window->status->text(), "録音できる音の入力がありません。録音のファイルは「Файл…」で、"
                                         "SDR は「rtl_tcp」で開けます");
        // The one entry left is "rtl_tcp", the last in the list, as sdrOverRtlTcp() picks it.
        QCOMPARE(window->input->count(), 1);
        QVERIFY(window->fileButton->isEnabled());
        return;
    }
    // Three readings then need only about 0.3 s of sound, well inside the wait below.
    window->interval->setText("0.1");
    window->liveButton->click();
    QCOMPARE(window->status->text(), "録音中…");
    QTRY_VERIFY_WITH_TIMEOUT(window->recording().readings.size() >= 3, 5000);
    window->liveButton->click();
    // Counted after the stop, to see that stopping does not clear the readings.
    const std::size_t kept = window->recording().readings.size();
    QVERIFY(kept >= 3);
    QCOMPARE(window->status->text(), "止めました: 読み取りは残っています");
}

void TestNoiseWindow::sdrOverRtlTcp()
{
    // A server that sends 1.2 s of cold sky and 1.2 s of sun, 3 dB up, then falls silent.
    TestRtlTcpServer::Script script;
    // The second figure of a stretch is an amplitude: 10^0.15 is 1.41 times, which squared is 2
    // times the power, 3 dB. At 0.1 s a reading each stretch gives 12, hence the 24 waited for
    // below.
    script.stretches = {{1.2, 8}, {1.2, 8 * std::pow(10, 0.15)}};
    TestRtlTcpServer server(script);
    NoiseWindow *window = open();
    window->input->setCurrentIndex(window->input->count() - 1);
    QCOMPARE(window->input->currentText(), "rtl_tcp");
    QVERIFY(window->receiverFields->isVisibleTo(window));
    window->interval->setText("0.1");
    window->receiverAddress->setText(QStringLiteral("127.0.0.1:%1").arg(server.port()));
    window->receiverMhz->setText("1296");
    window->receiverRate->setText("240000");
    window->liveButton->click();
    QCOMPARE(dialogs_.taken(), QStringList());
    QCOMPARE(window->liveButton->text(), "С&топ");
    // The strip runs live; the steps are there before the stream ends.
    QTRY_VERIFY_WITH_TIMEOUT(window->recording().readings.size() >= 24, 10000);
    window->stepsButton->click();
    const QStringList sunNoise = window->reportLines().filter("Шум Солнца ");
    // The stretches are short and the signal is noise, so 2.9 and 3.0 both pass for 3 dB.
    QVERIFY2(sunNoise.size() == 1
                 && (sunNoise.first().startsWith("Шум Солнца 2.9") || sunNoise.first().startsWith("Шум Солнца 3.0")),
             qPrintable(window->reportLines().join('\n')));
    // "Стоп" keeps everything read, and the link is kept for the next time.
    window->liveButton->click();
    // The link ends some time after the click, and the caption's return to "С&тарт" is the sign
    // that it has; the counts and the status are read after that.
    QTRY_COMPARE_WITH_TIMEOUT(window->liveButton->text(), "С&тарт", 5000);
    QVERIFY(window->recording().readings.size() >= 24);
    QCOMPARE(window->status->text(), "止めました: 読み取りは残っています");
    QCOMPARE(readReceiverSettings(IniFile(settingsFilePath(kSettingsFileName))).skyMhz, "1296");

    // A server that is not there is said with its address, the window answering all along.
    window->receiverAddress->setText("127.0.0.1:1");
    window->liveButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->liveButton->text(), "С&тарт", 5000);
    QVERIFY2(window->status->text().startsWith("rtl_tcp 127.0.0.1:1 に接続できません"),
             qPrintable(window->status->text()));
}

void TestNoiseWindow::keptForTheSession()
{
    NoiseWindow *window = open();
    const QString sound = dir_->filePath("sun.wav");
    QVERIFY(writeSound(sound, 20, 8000, [](double, double gaussian) { return gaussian * 0.01; }));
    dialogs_.openPath = sound;
    window->fileButton->click();
    QTRY_COMPARE(int(window->recording().readings.size()), 40);
    window->cold->setText("1-5");
    window->sun->setText("10-15");
    window->close();
    // The closed window is deleted later, from the event loop. Without the wait open() could
    // return the old window and nothing would be shown about keeping.
    QTRY_VERIFY(form_->findChildren<NoiseWindow *>().isEmpty());
    NoiseWindow *again = open();
    // No file is chosen this time and nothing is waited for: the 40 readings, 20 s at 0.5 s, must
    // be there as soon as the window opens.
    QCOMPARE(int(again->recording().readings.size()), 40);
    QCOMPARE(again->cold->text(), "1-5");
    QCOMPARE(again->sun->text(), "10-15");
    QCOMPARE(again->reportLines().first(), "Запись 20.0 с, отсчётов 40 по 0.50 с");
}

QTEST_MAIN(TestNoiseWindow)
#include "tst_noisewindow.moc"
