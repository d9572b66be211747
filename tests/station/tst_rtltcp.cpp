// The rtl_tcp receiver against a loopback server of the test's own: steps of set sizes read back,
// the commands that reached the server, and every fault (nothing listening, a wrong greeting, a
// server fallen silent or closing) said within its deadline with what was read kept.
#include "loopbackport.h"
#include "physics/sunsteps.h"
#include "rtltcpserver.h"
#include "station/rtltcp.h"

#include <QTest>

#include <chrono>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;

// The 0.1 s interval sets how many readings a test expects: 4.8 s gives 48, at 24,000 samples to a
// reading. The 500 ms timeout is the silence a test has to sit through, so it is kept short.
RtlTcpSettings settingsFor(int port, double seconds)
{
    RtlTcpSettings settings;
    settings.address = "127.0.0.1:" + std::to_string(port);
    settings.tunedHz = 618000000;
    settings.rateHz = 240000;
    settings.intervalS = 0.1;
    settings.seconds = seconds;
    settings.timeout = std::chrono::milliseconds(500);
    return settings;
}

// The spread of the made samples that lies db above a spread of 8. Power goes as the square of the
// spread, hence 20 and not 10: 10 dB gives 8 × 3.16 = 25.3, which is ten times the power.
double sigmaFor(double db)
{
    return 8 * std::pow(10, db / 20);
}

} // namespace

class TestRtlTcp : public QObject
{
    Q_OBJECT

private slots:
    void stepsReadBack_data();
    void stepsReadBack();
    void faultsEndWithinTheirDeadline_data();
    void faultsEndWithinTheirDeadline();
    void aStopIsHeardWhileTheServerIsSilent();
    void aReaderBehindTheStreamIsSaid();
};

void TestRtlTcp::stepsReadBack_data()
{
    QTest::addColumn<double>("stepDb");
    for (const double db : {0.5, 1.0, 3.0, 10.0})
        QTest::newRow(qPrintable(QString::number(db) + " dB")) << db;
}

void TestRtlTcp::stepsReadBack()
{
    QFETCH(double, stepDb);
    TestRtlTcpServer::Script script;
    // Low, high, low, high, 12 readings to a stretch. The four add up to the 4.8 s asked for
    // below, so the listening ends as the script does.
    script.stretches = {{1.2, sigmaFor(0)}, {1.2, sigmaFor(stepDb)}, {1.2, sigmaFor(0)}, {1.2, sigmaFor(stepDb)}};
    TestRtlTcpServer server(script);
    RtlTcpSettings settings = settingsFor(server.port(), 4.8);
    settings.gainDb = 29.7;
    // The sum over the batches handed to the callback. It has to match the recording's 48, so a
    // batch repeated or left out would show.
    std::size_t told = 0;
    const RtlTcpListening heard
        = listenRtlTcp(settings, {}, [&told](const std::vector<PowerReading> &readings) { told += readings.size(); });
    QCOMPARE(QString::fromStdString(heard.failure), QString());
    QCOMPARE(heard.recording.readings.size(), std::size_t(48));
    QCOMPARE(told, std::size_t(48));
    QCOMPARE(heard.recording.bandwidthHz, 240000.0);
    QVERIFY(!heard.behind);
    const std::vector<NoiseStep> steps = findSteps(heard.recording.readings);
    QCOMPARE(steps.size(), std::size_t(2));
    for (const NoiseStep &step : steps)
        QVERIFY2(std::abs(step.sunNoiseDb - stepDb) < 0.05, qPrintable(QString::number(step.sunNoiseDb)));
    // Compared whole, so the order and the number of commands count as well as their values. The
    // gain travels in tenths of a dB: 29.7 becomes 297.
    const std::vector<std::array<std::uint8_t, 5>> expected{
        rtlTcpMessage(RtlTcpCommand::SampleRate, 240000), rtlTcpMessage(RtlTcpCommand::Frequency, 618000000),
        rtlTcpMessage(RtlTcpCommand::GainMode, 1), rtlTcpMessage(RtlTcpCommand::Gain, 297),
        rtlTcpMessage(RtlTcpCommand::DongleAgc, 0)};
    QVERIFY(server.commands() == expected);
    // The list above is built with rtlTcpMessage itself, so a wrong byte order there would go
    // unseen. These bytes are written by hand: command 1, then 618000000 = 0x24D5EE80 with the
    // highest byte first.
    QCOMPARE(expected[1], (std::array<std::uint8_t, 5>{0x01, 0x24, 0xD5, 0xEE, 0x80}));
}

void TestRtlTcp::faultsEndWithinTheirDeadline_data()
{
    QTest::addColumn<int>("fault"); // 0 nothing listening, 1 a wrong greeting, 2 silent, 3 closed
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("kept"); // readings
    QTest::newRow("nothing listening") << 0 << "に接続できません（Connection refused）" << 0;
    QTest::newRow("a wrong greeting") << 1 << "の挨拶が rtl_tcp のものではありません（RTL0 で始まりません）" << 0;
    // The stream's 0.6 s makes 6 readings of 0.1 s, which must outlive the fault; the 0.5 s in the
    // message is the timeout from settingsFor.
    QTest::newRow("silent after 0.6 s") << 2 << "が 0.5 秒のあいだ何も送ってきません" << 6;
    QTest::newRow("closed after 0.6 s") << 3 << "が途中で接続を閉じました" << 6;
}

void TestRtlTcp::faultsEndWithinTheirDeadline()
{
    QFETCH(int, fault);
    QFETCH(QString, said);
    QFETCH(int, kept);
    TestRtlTcpServer::Script script;
    script.stretches = {{0.6, 8}};
    // Twelve bytes, as long as a real rtl_tcp greeting, so it is the content that gets refused and
    // not a short read.
    if (fault == 1)
        script.greeting = {'H', 'T', 'T', 'P', '/', '1', '.', '1', ' ', '2', '0', '0'};
    if (fault == 3)
        script.after = TestRtlTcpServer::After::Close;
    const auto server = fault == 0 ? nullptr : std::make_unique<TestRtlTcpServer>(script);
    const int port = server ? server->port() : freeLoopbackPort();
    const auto start = Clock::now();
    // Asks for 10 s, far more than the 0.6 s scripted, so the listening can end early through the
    // fault alone.
    const RtlTcpListening heard = listenRtlTcp(settingsFor(port, 10), {}, {});
    const auto took = Clock::now() - start;
    const QString name = QStringLiteral("rtl_tcp 127.0.0.1:%1 ").arg(port);
    QCOMPARE(QString::fromStdString(heard.failure), name + said);
    QCOMPARE(int(heard.recording.readings.size()), kept);
    // The stream's 0.6 s and the 0.5 s deadline, with room for a loaded machine.
    QVERIFY(took < std::chrono::milliseconds(3000));
}

void TestRtlTcp::aStopIsHeardWhileTheServerIsSilent()
{
    TestRtlTcpServer::Script script;
    script.stretches = {{0.3, 8}};
    TestRtlTcpServer server(script);
    RtlTcpSettings settings = settingsFor(server.port(), 10);
    // Ten times the usual timeout, so that the stop at 0.6 s comes well before the silence could
    // count as a fault.
    settings.timeout = std::chrono::milliseconds(5000);
    const auto start = Clock::now();
    // Turns true some 0.3 s after the last sample, when no data comes to wake the reader: the stop
    // has to be asked about during the wait itself.
    const RtlTcpListening heard
        = listenRtlTcp(settings, [&start] { return Clock::now() - start > std::chrono::milliseconds(600); }, {});
    // A stop asked for is no failure: the text stays empty, and the 3 readings from the 0.3 s of
    // stream are kept.
    QCOMPARE(QString::fromStdString(heard.failure), QString());
    QVERIFY(heard.recording.stopped);
    QCOMPARE(heard.recording.readings.size(), std::size_t(3));
    // Long before the silence's 5 s.
    QVERIFY(Clock::now() - start < std::chrono::milliseconds(2000));
}

void TestRtlTcp::aReaderBehindTheStreamIsSaid()
{
    // A dongle's 2.4 MS/s to a reader that takes a second over each half second: said, and every
    // reading still there, none thinned out.
    TestRtlTcpServer::Script script;
    // The server's rate and the one in the settings have to agree, or the 3 s of stream would not
    // come out as 6 readings of 0.5 s.
    script.rateHz = 2400000;
    script.stretches = {{3, 8}};
    TestRtlTcpServer server(script);
    RtlTcpSettings settings = settingsFor(server.port(), 3);
    settings.rateHz = 2400000;
    settings.intervalS = 0.5;
    settings.timeout = std::chrono::milliseconds(3000);
    const RtlTcpListening heard = listenRtlTcp(
        settings, {}, [](const std::vector<PowerReading> &) { std::this_thread::sleep_for(std::chrono::seconds(1)); });
    QCOMPARE(QString::fromStdString(heard.failure), QString());
    QVERIFY(heard.behind);
    QCOMPARE(heard.recording.readings.size(), std::size_t(6));
}

// No application object is made, so the listening has to work without Qt's event loop.
QTEST_APPLESS_MAIN(TestRtlTcp)
#include "tst_rtltcp.moc"
