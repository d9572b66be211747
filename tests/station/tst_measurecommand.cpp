// zorvan-calc measure against a simulated station: Hamlib's rotctld with its dummy rotator on a
// loopback port, and an rtl_tcp server whose noise follows where that rotctld says the antenna
// points, through a 2° Gaussian beam 0.4° off in azimuth, onto a 0.5° sun at its true place now.
// The station is put where the sun stands high at the test's time.
#include "calc/maidenhead.h"
#include "calc/utctime.h"
#include "cli/commandline.h"
#include "cli/qtoutputs.h"
#include "loopbackport.h"
#include "rtltcpserver.h"
#include "simulatedsun.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <sstream>
#include <thread>

namespace {

struct Run
{
    int status;
    QString out;
    QString err;
};

Run run(const QStringList &arguments)
{
    std::vector<std::string> args;
    for (const QString &argument : arguments)
        args.push_back(argument.toStdString());
    std::ostringstream out, err;
    const int status = runCommandLine(args, out, err, qtOutputs, false);
    return {status, QString::fromStdString(out.str()), QString::fromStdString(err.str())};
}

// The rotator's position as rotctld gives it to a second client; the last one read once the
// daemon is gone.
class RotctldPosition
{
public:
    explicit RotctldPosition(int port) : port_(port) {}
    ~RotctldPosition()
    {
        if (socket_ >= 0)
            ::close(socket_);
    }
    RotatorPosition read()
    {
        if (socket_ < 0 && !gone_) {
            socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(std::uint16_t(port_));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(socket_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                close();
        }
        if (socket_ < 0 || ::send(socket_, "p\n", 2, MSG_NOSIGNAL) != 2) {
            close();
            return last_;
        }
        std::string answer;
        char buffer[64];
        while (std::count(answer.begin(), answer.end(), '\n') < 2) {
            const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                close();
                return last_;
            }
            answer.append(buffer, std::size_t(got));
        }
        std::istringstream lines(answer);
        lines >> last_.azimuth >> last_.elevation;
        return last_;
    }

private:
    void close()
    {
        if (socket_ >= 0)
            ::close(socket_);
        socket_ = -1;
        gone_ = true;
    }
    int port_;
    int socket_ = -1;
    bool gone_ = false;
    RotatorPosition last_;
};

// The simulated station: the daemon, and a server whose noise rises as the beam meets the sun.
// `onCycle` is told each time the antenna comes back from the cold sky to the sun, with the
// count so far, so that a fault can be planted in a cycle.
class SimulatedStation
{
public:
    explicit SimulatedStation(const std::string &locator, std::function<void(int, SimulatedStation &)> onCycle = {})
        : onCycle_(std::move(onCycle)),
          rotctldPort_(freeLoopbackPort()),
          position_(rotctldPort_)
    {
        sun_.where = *locatorCentre(locator);
        sun_.beamwidthDeg = 2;
        sun_.errorAzDeg = 0.4;
        daemon_.start(QStandardPaths::findExecutable("rotctld"),
                      {"-m", "1", "-T", "127.0.0.1", "-t", QString::number(rotctldPort_)});
        daemon_.waitForStarted();
        renewReceiver();
    }
    // A server for another run: each serves one connection.
    void renewReceiver()
    {
        server_.reset();
        TestRtlTcpServer::Script script;
        script.level = [this] { return level(); };
        server_ = std::make_unique<TestRtlTcpServer>(script);
    }
    ~SimulatedStation()
    {
        server_.reset();
        daemon_.kill();
        daemon_.waitForFinished();
    }

    QString rotator() const { return QStringLiteral("127.0.0.1:%1").arg(rotctldPort_); }
    QString receiver() const { return QStringLiteral("127.0.0.1:%1").arg(server_->port()); }
    // From the server's thread, where QProcess may not be used.
    void killRotctld()
    {
        if (daemon_.processId() > 0)
            ::kill(pid_t(daemon_.processId()), SIGKILL);
    }
    void fallSilent() { server_->fallSilent(); }
    // Once rotctld answers.
    bool listening() const
    {
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(rotctldPort_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool answered = ::connect(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(probe);
        return answered;
    }

    SimulatedSun sun_;

private:
    // The I and Q of 8 steps of the converter on the cold sky, more by the sun's rise.
    double level()
    {
        const RotatorPosition at = position_.read();
        const double rise = sun_.rise(at, unixSeconds(utcNowToTheSecond()));
        const bool onSun = rise > sun_.pointRise / 2;
        if (onSun && wasCold_ && onCycle_)
            onCycle_(++returns_, *this);
        wasCold_ = !onSun && (wasCold_ || rise < 0.01 * sun_.pointRise);
        return 8 * std::sqrt(1 + rise);
    }

    std::function<void(int, SimulatedStation &)> onCycle_;
    QProcess daemon_;
    int rotctldPort_ = 0;
    RotctldPosition position_;
    std::unique_ptr<TestRtlTcpServer> server_;
    bool wasCold_ = false;
    int returns_ = 0;
};

// One body for every request, from a thread of its own: the command fetches on the test's
// thread, where a Qt server could not answer.
class OneBodyServer
{
public:
    explicit OneBodyServer(std::string body) : body_(std::move(body))
    {
        listener_ = listenOnLoopback(port_);
        thread_ = std::thread([this] {
            for (int client; (client = ::accept(listener_, nullptr, nullptr)) >= 0;) {
                char request[4096];
                (void)::recv(client, request, sizeof request, 0);
                const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                           + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
                (void)::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
                ::close(client);
            }
        });
    }
    ~OneBodyServer() { close(); }
    void close()
    {
        if (listener_ < 0)
            return;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        listener_ = -1;
        thread_.join();
    }
    int port() const { return port_; }

private:
    std::string body_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

} // namespace

class TestMeasureCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void findsTheBeamAndTheGt();
    void takesTheFluxOfTheHour();
    void keepsTheReadingsOfARunCutShort_data();
    void keepsTheReadingsOfARunCutShort();

private:
    QTemporaryDir home_;
    std::string locator_;
};

void TestMeasureCommand::init()
{
    if (QStandardPaths::findExecutable("rotctld").isEmpty())
        QSKIP("no rotctld here (Debian's libhamlib-utils, which scripts/setup --test installs)");
    qputenv("XDG_CONFIG_HOME", home_.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home_.filePath("data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home_.filePath("cache").toLocal8Bit());
    locator_ = sunnyLocator();
    QVERIFY2(!locator_.empty(), "the sun is up somewhere on the grid");
}

namespace {

// The figures of "Скан AZ: ШДН 2.00 гр, ошибка +0.40 гр".
std::pair<double, double> scanFigures(const QString &out, const QString &plane)
{
    const QRegularExpressionMatch line
        = QRegularExpression("Скан " + plane + ": ШДН ([0-9.]+) гр, ошибка ([-+][0-9.]+) гр").match(out);
    return line.hasMatch() ? std::pair(line.captured(1).toDouble(), line.captured(2).toDouble())
                           : std::pair(-1.0, -1.0);
}

QStringList measure(const SimulatedStation &station, const std::string &locator)
{
    return {"measure",
            "--rotator",
            station.rotator(),
            "--rtl-tcp",
            station.receiver(),
            "--rate",
            "240000",
            "--freq",
            "1296",
            "--locator",
            QString::fromStdString(locator),
            "--dish",
            "8102",
            "--flux",
            "100",
            "--settle",
            "0.2",
            "--dwell",
            "0.6",
            "--cold-offset",
            "5",
            "--log"};
}

} // namespace

void TestMeasureCommand::findsTheBeamAndTheGt()
{
    SimulatedStation station(locator_);
    QTRY_VERIFY(station.listening());
    const QString readings = home_.filePath("readings.csv");
    const Run ran = run(measure(station, locator_)
                        + QStringList{"--scan", "--scan-dwell", "0.3", "--cycles", "5", "--readings-out", readings});
    QVERIFY2(ran.status == 0, qPrintable(ran.err + ran.out));
    // The dish's 8102 mm is a 2.00° beam at 1296 MHz: the scan spans ±5°.
    const auto [azBeam, azError] = scanFigures(ran.out, "AZ");
    const auto [elBeam, elError] = scanFigures(ran.out, "EL");
    QVERIFY2(std::abs(azBeam / 2 - 1) < 0.05 && std::abs(elBeam / 2 - 1) < 0.05, qPrintable(ran.out));
    QVERIFY2(std::abs(azError - 0.4) <= 0.05 && std::abs(elError) <= 0.05, qPrintable(ran.out + ran.err));
    QVERIFY2(ran.err.contains("Цикл 5/5: Солнце "), qPrintable(ran.err));
    // The series as gt --readings gives it, after the scan's lines, with n = 5 and the station's
    // true G/T within its interval and 0.05 dB. This run is in real time, its receiver reading
    // the dish's place from rotctld each 10 ms and its readings dated as they arrive: on a loaded
    // machine they lag the dish, which lowers the G/T by a few hundredths of a dB (4.11 ± 0.02
    // against 4.14). tst_measurement holds the interval itself, on a made clock.
    QVERIFY2(ran.out.contains("n = 5"), qPrintable(ran.out));
    const QRegularExpressionMatch corrected
        = QRegularExpression("G/T с поправкой = (-?[0-9.]+) ± ([0-9.]+)  db/k").match(ran.out);
    QVERIFY2(corrected.hasMatch(), qPrintable(ran.out));
    const double truth = trueGtDb(station.sun_.pointRise, 100, 1296);
    QVERIFY2(std::abs(corrected.captured(1).toDouble() - truth) <= corrected.captured(2).toDouble() + 0.05,
             qPrintable(corrected.captured(0) + " against " + QString::number(truth, 'f', 3)));
    // Its readings' file gives back the very report, the figures written whole; only the run
    // knows where its cold sky was.
    const Run again = run({"gt", "--readings", readings, "--freq", "1296", "--flux", "100", "--locator",
                           QString::fromStdString(locator_), "--dish", "8102"});
    QVERIFY2(again.status == 0, qPrintable(again.err));
    QStringList reported = ran.out.split('\n').mid(2);
    reported.removeIf([](const QString &line) { return line.startsWith("Холодное небо "); });
    QCOMPARE(reported, again.out.split('\n'));
    // The log keeps the record, its note the scan's figures and the readings' times.
    const Run log = run({"log", "--format", "csv"});
    QVERIFY2(log.out.contains("Скан AZ: ШДН ") && log.out.contains("Отсчёты: "), qPrintable(log.out));
}

void TestMeasureCommand::takesTheFluxOfTheHour()
{
    // A feed of this hour: Learmonth's 1415 and 2695 MHz, 134 and 181 sfu, whose line in
    // logarithms gives 129 at 1296 MHz.
    const std::string hour = isoTimeWithSeconds(utcNowToTheSecond()).substr(0, 13);
    OneBodyServer feed("[{\"time_tag\": \"" + hour.substr(0, 10) + " " + hour.substr(11, 2)
                       + ":00:00\", \"common_name\": \"Learmonth\", \"details\": [{\"frequency\": 1415, \"flux\": 134, "
                         "\"observed_quality\": \"good\"}, {\"frequency\": 2695, \"flux\": 181, "
                         "\"observed_quality\": \"good\"}]}]");
    SimulatedStation station(locator_);
    QTRY_VERIFY(station.listening());
    // The rotator, too, from the settings, where no --rotator is given.
    QDir().mkpath(home_.filePath("config/zorvan"));
    QFile settings(home_.filePath("config/zorvan/Quenlo.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(feed.port());
    settings.write("[URL]\r\nSOLAR_FLUX_FEED=" + address + "/feed.json\r\nSOLAR_FLUX=" + address
                   + "/list.txt\r\n[ROTATOR]\r\nHOST=127.0.0.1\r\nPORT=" + station.rotator().section(':', 1).toLatin1()
                   + "\r\n");
    settings.close();
    QStringList short_ = measure(station, locator_);
    short_.remove(short_.indexOf("--flux"), 2);
    short_.remove(short_.indexOf("--rotator"), 2);
    short_ << "--cycles"
           << "1";
    const Run fetched = run(short_);
    QVERIFY2(fetched.status == 0, qPrintable(fetched.err));
    QVERIFY2(fetched.out.contains("Solar FLUX = 129") && fetched.out.contains("Поток: Learmonth "),
             qPrintable(fetched.out));
    // The feed gone: the copy kept of it, its age said.
    feed.close();
    station.renewReceiver();
    short_[short_.indexOf("--rtl-tcp") + 1] = station.receiver();
    const Run kept = run(short_);
    QVERIFY2(kept.status == 0 && kept.err.contains("前に保存した一覧を使います"), qPrintable(kept.err));
    QVERIFY(kept.out.contains("Solar FLUX = 129"));
    // No copy either: G/T left out, the reading printed as gt --readings reads it, exit 1.
    qputenv("XDG_CACHE_HOME", home_.filePath("empty-cache").toLocal8Bit());
    station.renewReceiver();
    short_[short_.indexOf("--rtl-tcp") + 1] = station.receiver();
    const Run none = run(short_);
    QCOMPARE(none.status, 1);
    QVERIFY2(none.err.contains("ソーラーフラックスが得られないので G/T は出しません"), qPrintable(none.err));
    QVERIFY2(none.out.startsWith("sun_db,time_utc,sun_db_measured\n") && none.out.count('\n') == 2,
             qPrintable(none.out));
    QVERIFY(!none.out.contains("G/T"));
}

void TestMeasureCommand::keepsTheReadingsOfARunCutShort_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("readings");
    QTest::addColumn<QString>("said");
    QTest::newRow("rotctld killed in cycle 3") << "rotctld" << 1 << 2 << "（3/5 周目で測定を終えました）";
    QTest::newRow("the stream stalled in cycle 2") << "stream" << 1 << 1 << "rtl_tcp 127.0.0.1:";
    QTest::newRow("Ctrl+C in cycle 2") << "interrupt" << 130 << 1 << "測定を止めました（2/5 周目で測定を終えました）";
}

void TestMeasureCommand::keepsTheReadingsOfARunCutShort()
{
    QFETCH(QString, fault);
    QFETCH(int, status);
    QFETCH(int, readings);
    QFETCH(QString, said);
    SimulatedStation station(locator_, [fault](int returns, SimulatedStation &at) {
        // The first return is the first cycle's, from where the dummy starts.
        if (fault == "rotctld" && returns == 3)
            at.killRotctld();
        if (fault == "stream" && returns == 2)
            at.fallSilent();
        if (fault == "interrupt" && returns == 2)
            std::raise(SIGINT);
    });
    QTRY_VERIFY(station.listening());
    QElapsedTimer clock;
    clock.start();
    // The flux as the page reads it, "$64" for 100 too: taken as typed when the run ends.
    QStringList arguments = measure(station, locator_) + QStringList{"--cycles", "5"};
    arguments[arguments.indexOf("--flux") + 1] = "$64";
    const Run ran = run(arguments);
    QCOMPARE(ran.status, status);
    QVERIFY2(ran.err.contains(said), qPrintable(ran.err));
    QVERIFY2(ran.out.contains(QStringLiteral("n = %1").arg(readings)), qPrintable(ran.out + ran.err));
    QVERIFY(ran.out.contains("Solar FLUX = 100"));
    // Logged all the same.
    QVERIFY2(run({"log", "--format", "csv"}).out.contains("Отсчёты: "), "logged");
}

QTEST_GUILESS_MAIN(TestMeasureCommand)
#include "tst_measurecommand.moc"
