// The rotator: the pointing against rotators made here (one that arrives, one that never does,
// one that goes elsewhere, one that fails), and Hamlib's link against its dummy rotator, in the
// process and behind the real rotctld on a loopback port.
#include "calc/maidenhead.h"
#include "calc/utctime.h"
#include "loopbackport.h"
#include "physics/galactic.h"
#include "physics/geostationary.h"
#include "physics/sunposition.h"
#include "runtime/exceptions.h"
#include "station/hamlibrotator.h"
#include "station/pointing.h"
#include "station/target.h"
#include "testsupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Moves `step` degrees towards the target at each read, or as told.
class MadeRotator : public Rotator
{
public:
    enum class Kind { Arrives, NeverArrives, GoesElsewhere, FailsAtRead };
    explicit MadeRotator(Kind kind, RotatorPosition at = {180, 10}, RotatorRange range = {})
        : kind_(kind),
          at_(at),
          range_(range)
    {}
    RotatorRange range() const override { return range_; }
    RotatorPosition position() override
    {
        ++reads;
        if (kind_ == Kind::FailsAtRead && reads == 3)
            throw Exception("rotctld 127.0.0.1:4533 を位置を読めません（Communication timed out）");
        const double step = kind_ == Kind::Arrives ? 1.0 : kind_ == Kind::GoesElsewhere ? -1.0 : 0.0;
        const auto towards = [step](double from, double to) {
            return std::abs(to - from) <= step ? to : from + (to > from ? step : -step);
        };
        if (kind_ != Kind::NeverArrives)
            at_ = {towards(at_.azimuth, target_.azimuth),
                   std::clamp(towards(at_.elevation, target_.elevation), 0.0, 90.0)};
        return at_;
    }
    void moveTo(const RotatorPosition &target) override { target_ = target; }
    void stop() override
    {
        if (stopFails)
            throw Exception("rotctld 127.0.0.1:4533 を止められません（Communication timed out）");
    }
    int reads = 0;
    bool stopFails = false;

private:
    Kind kind_;
    RotatorPosition at_;
    RotatorRange range_;
    RotatorPosition target_;
};

// A clock that the waits move on.
struct MadeClock
{
    Clock::time_point time{};
    std::function<Clock::time_point()> now()
    {
        return [this] { return time; };
    }
    std::function<void(std::chrono::milliseconds)> wait()
    {
        return [this](std::chrono::milliseconds d) { time += d; };
    }
};

void sleepFor(std::chrono::milliseconds d)
{
    QThread::msleep(static_cast<unsigned long>(d.count()));
}

// A server that speaks rotctld's protocol as Hamlib's network model reads it, but answers every
// position with a garbage one far outside the range it gives.
class GarbageRotctld
{
public:
    GarbageRotctld()
    {
        listening_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listening_, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(listening_, 1);
        ::getsockname(listening_, reinterpret_cast<sockaddr *>(&address), &length);
        port = ntohs(address.sin_port);
        server_ = std::thread([this] { serve(); });
    }
    ~GarbageRotctld()
    {
        ::shutdown(listening_, SHUT_RDWR);
        ::close(listening_);
        server_.join();
    }
    GarbageRotctld(const GarbageRotctld &) = delete;
    GarbageRotctld &operator=(const GarbageRotctld &) = delete;
    int port = 0;

private:
    // Each connection in turn (the link tries the address once before Hamlib connects).
    void serve()
    {
        for (int client; (client = ::accept(listening_, nullptr, nullptr)) >= 0;)
            answer(client);
    }

    void answer(int client)
    {
        std::string pending;
        char buffer[256];
        for (;;) {
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0)
                break;
            pending.append(buffer, std::size_t(got));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                const std::string command = pending.substr(0, end);
                const std::string answer
                    = command == "\\dump_state"
                          ? "1\n1\nmin_az=-180.000000\nmax_az=450.000000\nmin_el=0.000000\nmax_el=90.000000\n"
                            "south_zero=0\nrot_type=AzEl\ndone\n"
                      : command == "p" ? "999.00\n-50.00\n"
                                       : "RPRT 0\n";
                if (::write(client, answer.data(), answer.size()) < 0)
                    break;
            }
        }
        ::close(client);
    }

    int listening_ = -1;
    std::thread server_;
};

} // namespace

class TestRotator : public QObject
{
    Q_OBJECT

private slots:
    void targets();
    void pointing_data();
    void pointing();
    void tracking();
    void aDeadlineFromTheSlew();
    void addresses_data();
    void addresses();
    void hamlibDummyInProcess();
    void throughRotctld();
    void nothingListening();
    void aGarbagePositionIsNotBelieved();
};

void TestRotator::targets()
{
    PointingRequest request;
    request.where = *locatorCentre("KP20le");
    request.when = *readUtcTime("2025-02-16T10:00Z");
    const SkyPosition sun = sunPosition(request.where, request.when);
    // The cold sky: the sun's elevation, 15° of azimuth to the side the galaxy is fainter.
    request.kind = TargetKind::ColdSky;
    const PointingTarget cold = *pointingTarget(request).target;
    QCOMPARE(cold.sky.elevation, sun.elevation);
    QVERIFY(std::abs(std::abs(cold.sky.azimuth - sun.azimuth) - 15) < 1e-9);
    const auto skyK = [&](double azimuth) {
        return skyTemperatureTowardsK(1296, galacticOfSky(request.where, request.when, {sun.elevation, azimuth}));
    };
    const double other = 2 * sun.azimuth - cold.sky.azimuth;
    QVERIFY(skyK(cold.sky.azimuth) <= skyK(other));
    // A geostationary satellite where its aim says.
    request.kind = TargetKind::Satellite;
    const PointingTarget satellite = *pointingTarget(request).target;
    const SatelliteAim aim = geostationaryAim(request.where, 26.0);
    QCOMPARE(satellite.rotator.azimuth, aim.azimuth);
    QCOMPARE(satellite.rotator.elevation, aim.refractedElevation);
    // Offsets on the sky: 1° of azimuth at 60° up is a 2° turn.
    request.kind = TargetKind::Fixed;
    request.fixed = {100, 60};
    request.offsetAzimuthDeg = 1;
    request.offsetElevationDeg = 0.5;
    const PointingTarget offset = *pointingTarget(request).target;
    QVERIFY(std::abs(offset.rotator.azimuth - (100 + 1 / std::cos(60.5 * M_PI / 180))) < 1e-9);
    QCOMPARE(offset.rotator.elevation, 60.5);
    // Below the lowest elevation, refused; the park is where it is, whatever the elevation.
    request.offsetAzimuthDeg = request.offsetElevationDeg = 0;
    request.fixed = {100, 3};
    QVERIFY(!pointingTarget(request).target);
    request.kind = TargetKind::Park;
    QVERIFY(pointingTarget(request).target);
}

void TestRotator::pointing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("fromAz");
    QTest::addColumn<double>("toAz");
    QTest::addColumn<int>("deadlineS");
    QTest::addColumn<QString>("failure");
    QTest::newRow("arrives") << int(MadeRotator::Kind::Arrives) << 180.0 << 190.0 << 20 << "";
    // Nearer by its turns all the way, though farther on the sky for half of it.
    QTest::newRow("the long way round past north") << int(MadeRotator::Kind::Arrives) << 20.0 << 340.0 << 200 << "";
    QTest::newRow("never arrives") << int(MadeRotator::Kind::NeverArrives) << 180.0 << 190.0 << 20
                                   << "20 秒のうちに目標に着きません（あと 11.0 度）";
    QTest::newRow("goes elsewhere") << int(MadeRotator::Kind::GoesElsewhere) << 180.0 << 190.0 << 20
                                    << "ローテーターが目標から離れていきます";
    QTest::newRow("fails at a read") << int(MadeRotator::Kind::FailsAtRead) << 180.0 << 190.0 << 20
                                     << "rotctld 127.0.0.1:4533 を位置を読めません（Communication timed out）";
}

void TestRotator::pointing()
{
    QFETCH(int, kind);
    QFETCH(double, fromAz);
    QFETCH(double, toAz);
    QFETCH(int, deadlineS);
    QFETCH(QString, failure);
    MadeRotator rotator{MadeRotator::Kind(kind), {fromAz, 10}};
    MadeClock clock;
    const PointingOutcome outcome = pointAt(
        rotator, {toAz, 15}, {0.2, std::chrono::seconds(deadlineS), 2, std::chrono::milliseconds(500), {}, {}},
        clock.now(), clock.wait());
    QCOMPARE(QString::fromStdString(outcome.failure), failure);
    QVERIFY(outcome.last);
    if (failure.isEmpty())
        QVERIFY(separationDeg(*outcome.last, {toAz, 15}) <= 0.2);
    // Said within its deadline, not after it.
    QVERIFY(clock.time - Clock::time_point{} <= std::chrono::seconds(deadlineS));
}

void TestRotator::tracking()
{
    // A target drifting 0.1° a second, tracked for 10 s with a 0.2° tolerance: sent again each
    // time it has moved 0.1°, so a move every second or two after the first, each ending within
    // the tolerance.
    MadeRotator rotator{MadeRotator::Kind::Arrives};
    MadeClock clock;
    std::vector<RotatorPosition> arrivals;
    const auto targetAt = [](double elapsedS) { return RotatorPosition{185 + 0.1 * elapsedS, 12}; };
    const PointingOutcome outcome
        = track(rotator, targetAt, {0.2, std::chrono::seconds(20), 2, std::chrono::milliseconds(500), {}, {}}, 10,
                clock.now(), clock.wait(), [&arrivals](const RotatorPosition &at) { arrivals.push_back(at); });
    QCOMPARE(QString::fromStdString(outcome.failure), QString());
    QVERIFY2(arrivals.size() >= 4 && arrivals.size() <= 12, qPrintable(QString::number(arrivals.size())));
    QVERIFY(separationDeg(arrivals.back(), targetAt(10)) <= 0.3);
    // Aimed ahead: the first move went where the target stood when it arrived, 5° away at 2°/s.
    QVERIFY2(std::abs(arrivals.front().azimuth - (185 + 0.1 * 2.5)) <= 0.2,
             qPrintable(QString::number(arrivals.front().azimuth)));
    // Stopped on request: the rotator told to stop, and said.
    int asked = 0;
    const PointingOutcome stopped = track(
        rotator, targetAt,
        {0.2, std::chrono::seconds(20), 2, std::chrono::milliseconds(500), [&asked] { return ++asked > 3; }, {}}, 10,
        clock.now(), clock.wait(), [](const RotatorPosition &) {});
    QVERIFY(stopped.stopped);
    QCOMPARE(QString::fromStdString(stopped.failure), "止めました");
    // A rotator that cannot be stopped is a failure, not a stop.
    rotator.stopFails = true;
    asked = 0;
    const PointingOutcome unstopped = track(
        rotator, targetAt,
        {0.2, std::chrono::seconds(20), 2, std::chrono::milliseconds(500), [&asked] { return ++asked > 3; }, {}}, 10,
        clock.now(), clock.wait(), [](const RotatorPosition &) {});
    QVERIFY(!unstopped.stopped);
    QCOMPARE(QString::fromStdString(unstopped.failure),
             "rotctld 127.0.0.1:4533 を止められません（Communication timed out）");
    // Aimed ahead by the turn the range makes: from north on a rotator that turns past it, a
    // target just west of north is 1° away, not 359°.
    MadeRotator pastNorth{MadeRotator::Kind::Arrives, {0, 12}, {-180, 450, 0, 90}};
    std::vector<RotatorPosition> first;
    track(
        pastNorth,
        [](double elapsedS) {
            return RotatorPosition{359 + 0.1 * elapsedS, 12};
        },
        {0.2, std::chrono::seconds(20), 2, std::chrono::milliseconds(500), {}, {}}, 0, clock.now(), clock.wait(),
        [&first](const RotatorPosition &at) { first.push_back(at); });
    QCOMPARE(int(first.size()), 1);
    QVERIFY2(std::abs(first.front().azimuth - (-1 + 0.1 * 0.5)) < 1e-9,
             qPrintable(QString::number(first.front().azimuth)));
}

void TestRotator::aDeadlineFromTheSlew()
{
    // No deadline given: 10° at 1°/s, half as long again, and 10 s besides.
    MadeRotator rotator{MadeRotator::Kind::NeverArrives};
    MadeClock clock;
    const PointingOutcome outcome
        = pointAt(rotator, {190, 15}, {0.2, std::chrono::milliseconds(0), 1, std::chrono::milliseconds(500), {}, {}},
                  clock.now(), clock.wait());
    QCOMPARE(QString::fromStdString(outcome.failure), "25 秒のうちに目標に着きません（あと 11.0 度）");
    QCOMPARE(clock.time - Clock::time_point{}, std::chrono::milliseconds(25000));
}

void TestRotator::addresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path"); // "" for none
    QTest::newRow("a host") << "shack.local"
                            << "shack.local:4533";
    QTest::newRow("a host and its port") << "127.0.0.1:4540"
                                         << "127.0.0.1:4540";
    QTest::newRow("port 0") << "127.0.0.1:0"
                            << "";
    QTest::newRow("a port too large") << "127.0.0.1:65536"
                                      << "";
    QTest::newRow("no host") << ":4533"
                             << "";
    QTest::newRow("a path") << "/dev/ttyUSB0"
                            << "";
    QTest::newRow("a word for a port") << "localhost:rot"
                                       << "";
    QTest::newRow("IPv6 in brackets") << "[::1]:4540"
                                      << "[::1]:4540";
    QTest::newRow("IPv6 without them") << "::1"
                                       << "";
}

void TestRotator::addresses()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    const std::optional<RotatorAddress> read = readRotatorAddress(str(text));
    QCOMPARE(read ? QString::fromStdString(read->path) : QString(), path);
    if (read)
        QCOMPARE(read->model, kHamlibNetworkRotator);
}

void TestRotator::hamlibDummyInProcess()
{
    // Hamlib's dummy turns at some 6° a second: a few degrees take a second or two.
    const std::unique_ptr<Rotator> rotator
        = openHamlibRotator({kHamlibDummyRotator, "", 0}, std::chrono::milliseconds(1000));
    const PointingOutcome outcome
        = pointAt(*rotator, {9, 6}, {0.2, std::chrono::seconds(20), 2, std::chrono::milliseconds(100), {}, {}},
                  Clock::now, sleepFor);
    QCOMPARE(QString::fromStdString(outcome.failure), QString());
    QVERIFY(separationDeg(rotator->position(), {9, 6}) <= 0.2);
}

void TestRotator::throughRotctld()
{
    const QString rotctld = QStandardPaths::findExecutable("rotctld");
    if (rotctld.isEmpty())
        QSKIP("no rotctld here (Debian's libhamlib-utils, which scripts/setup --test installs)");
    const int port = freeLoopbackPort();
    QProcess daemon;
    daemon.start(rotctld, {"-m", "1", "-T", "127.0.0.1", "-t", QString::number(port)});
    QVERIFY(daemon.waitForStarted());
    const RotatorAddress address = *readRotatorAddress("127.0.0.1:" + std::to_string(port));
    std::unique_ptr<Rotator> rotator;
    for (int attempt = 0; attempt < 50 && !rotator; ++attempt) {
        try {
            rotator = openHamlibRotator(address, std::chrono::milliseconds(1000));
            rotator->position();
        } catch (const Exception &) {
            rotator.reset();
            QThread::msleep(100);
        }
    }
    QVERIFY(rotator);
    PointingOutcome outcome
        = pointAt(*rotator, {8, 5}, {0.2, std::chrono::seconds(20), 2, std::chrono::milliseconds(100), {}, {}},
                  Clock::now, sleepFor);
    QCOMPARE(QString::fromStdString(outcome.failure), QString());
    // Killed in the middle of a slew: said within the deadline, with the last position read.
    rotator->moveTo({60, 40});
    QThread::msleep(500);
    daemon.kill();
    daemon.waitForFinished();
    const auto start = Clock::now();
    outcome = pointAt(*rotator, {60, 40}, {0.2, std::chrono::seconds(5), 2, std::chrono::milliseconds(100), {}, {}},
                      Clock::now, sleepFor);
    QVERIFY(!outcome.failure.empty());
    QVERIFY2(QString::fromStdString(outcome.failure).startsWith("rotctld 127.0.0.1:" + QString::number(port) + " を"),
             outcome.failure.c_str());
    QVERIFY(Clock::now() - start < std::chrono::seconds(5));
}

void TestRotator::nothingListening()
{
    const std::string path = "127.0.0.1:" + std::to_string(freeLoopbackPort());
    const auto start = Clock::now();
    try {
        openHamlibRotator(*readRotatorAddress(path), std::chrono::milliseconds(1000));
        QFAIL("opened");
    } catch (const Exception &error) {
        QVERIFY2(QString::fromStdString(error.message())
                     .startsWith(QString::fromStdString("rotctld " + path + " に接続できません（")),
                 error.message().c_str());
    }
    QVERIFY(Clock::now() - start < std::chrono::seconds(2));
    // An address that may drop the packets (TEST-NET-1): said within the timeout, not the
    // system's minutes of TCP retries.
    const auto dropped = Clock::now();
    QVERIFY_THROWS_EXCEPTION(Exception,
                             openHamlibRotator(*readRotatorAddress("192.0.2.1:4533"), std::chrono::milliseconds(500)));
    QVERIFY(Clock::now() - dropped < std::chrono::milliseconds(1500));
}

void TestRotator::aGarbagePositionIsNotBelieved()
{
    GarbageRotctld server;
    const std::string path = "127.0.0.1:" + std::to_string(server.port);
    const std::unique_ptr<Rotator> rotator
        = openHamlibRotator(*readRotatorAddress(path), std::chrono::milliseconds(1000));
    MadeClock clock;
    const PointingOutcome outcome
        = pointAt(*rotator, {10, 10}, {0.2, std::chrono::seconds(5), 2, std::chrono::milliseconds(100), {}, {}},
                  clock.now(), clock.wait());
    QCOMPARE(QString::fromStdString(outcome.failure),
             QString::fromStdString("rotctld " + path
                                    + " の答えた位置 AZ= 999.0 EL= -50.0 はローテーターの範囲の外で、信じられません"));
}

QTEST_GUILESS_MAIN(TestRotator)
#include "tst_rotator.moc"
