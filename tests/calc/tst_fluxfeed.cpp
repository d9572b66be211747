// The service's JSON feed beside its text list: read into the same list, its odd reports
// dropped or refused and counted; and the flux at the hour of a measurement with the
// observatories' spread, against figures worked by hand from the list.
#include "calc/fluxattime.h"
#include "calc/fluxfeed.h"
#include "calc/fluxinterpolation.h"
#include "calc/utctime.h"
#include "runtime/formatting.h"
#include "testsupport.h"

#include <cmath>

namespace {

FluxFeed feedOf(const QByteArray &text)
{
    const Outcome<FluxFeed> read = readFluxSource(std::string_view(text.constData(), std::size_t(text.size())));
    if (const auto *message = std::get_if<CheckMessage>(&read))
        qFatal("not read: %s", message->text.c_str());
    return std::get<FluxFeed>(read);
}

// The column of the observatory at its time of day, or the list's size where it has none.
std::size_t columnOf(const FluxList &list, const std::string &name, const std::string &utc)
{
    for (std::size_t i = 0; i < list.observatories.size(); ++i) {
        if (list.observatories[i].name == name && list.observatories[i].utc == utc)
            return i;
    }
    return list.observatories.size();
}

// The log-log line through two measured points, written apart from the program's.
double byHand(double f1, double s1, double f2, double s2, double f)
{
    return s1 * std::pow(s2 / s1, std::log(f / f1) / std::log(f2 / f1));
}

} // namespace

class TestFluxFeed : public QObject
{
    Q_OBJECT

private slots:
    void readsTheFeed();
    void feedAndListAgree_data();
    void feedAndListAgree();
    void notAFeed_data();
    void notAFeed();
    void nearestInTime();
    void nothingWithinADay();
    void feedTimes_data();
    void feedTimes();
    void repeatsConflictsAndTimes();
};

void TestFluxFeed::readsTheFeed()
{
    const FluxFeed feed = feedOf(readFixture("solar-radio-flux-2025-02-22.json"));
    QVERIFY(feed.json);
    // The report without a name and the one with a value that is no number.
    QCOMPARE(feed.dropped, 2);
    QCOMPARE(feed.refused, std::vector<std::string>{"Learmonth 2025-02-17 0500 UTC, 2695 MHz: suspect"});
    QCOMPARE(int(feed.list.days.size()), 6);
    QCOMPARE(feed.list.days.front().date, std::string("2025 Feb 16"));
    // Palehua's report repeated five minutes later counts once: no column of its own.
    QCOMPARE(columnOf(feed.list, "Palehua", "2305"), feed.list.observatories.size());
    QVERIFY(columnOf(feed.list, "Palehua", "2300") < feed.list.observatories.size());
    // The blank for the T and the trailing Z read alike, and the refused value is no value.
    const std::size_t learmonth = columnOf(feed.list, "Learmonth", "0500");
    const std::optional<FluxEstimate> refused = fluxAt(feed.list.days[1], learmonth, 2695);
    QVERIFY(refused && refused->lowMhz != 2695);
    // Penticton's 2800 MHz is the flux observed, not the one adjusted to 1 AU beside it.
    const std::optional<FluxEstimate> penticton
        = fluxAt(feed.list.days[0], columnOf(feed.list, "Penticton", "1700"), 2800);
    QVERIFY(penticton);
    QCOMPARE(penticton->flux, 185.0);
    // A text list is told by its content, whatever the name.
    QVERIFY(!feedOf(readFixture("solar_radio_flux-2025-02-22.txt")).json);
}

void TestFluxFeed::feedAndListAgree_data()
{
    QTest::addColumn<double>("mhz");
    QTest::newRow("1296 MHz") << 1296.0;
    QTest::newRow("10368 MHz") << 10368.0;
    QTest::newRow("144 MHz, an estimate") << 144.0;
}

void TestFluxFeed::feedAndListAgree()
{
    QFETCH(double, mhz);
    const FluxList list = feedOf(readFixture("solar_radio_flux-2025-02-22.txt")).list;
    const FluxList feed = feedOf(readFixture("solar-radio-flux-2025-02-22.json")).list;
    int compared = 0;
    for (const FluxDay &day : feed.days) {
        const auto listDay = std::find_if(list.days.begin(), list.days.end(),
                                          [&](const FluxDay &d) { return d.date == day.date; });
        QVERIFY(listDay != list.days.end());
        for (std::size_t c = 0; c < feed.observatories.size(); ++c) {
            const std::size_t inList = columnOf(list, feed.observatories[c].name, feed.observatories[c].utc);
            const std::optional<FluxEstimate> a = fluxAt(day, c, mhz);
            if (inList == list.observatories.size() || !a)
                continue;
            const std::optional<FluxEstimate> b = fluxAt(*listDay, inList, mhz);
            QVERIFY(b);
            QCOMPARE(a->flux, b->flux);
            ++compared;
        }
    }
    QVERIFY(compared >= 15);
}

void TestFluxFeed::notAFeed_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("an object, not a list") << QByteArray("{\"time_tag\": \"2025-02-16T05:00:00\"}")
                                           << "太陽電波フラックスの JSON の一覧ではありません";
    QTest::newRow("cut short") << readFixture("solar-radio-flux-2025-02-22.json").left(5000)
                               << "太陽電波フラックスの JSON の一覧ではありません";
    QTest::newRow("no report that counts") << QByteArray("[{\"common_name\": \"Learmonth\"}]")
                                           << "JSON の一覧に使える値がありません";
}

void TestFluxFeed::notAFeed()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    const Outcome<FluxFeed> read = readFluxSource(std::string_view(text.constData(), std::size_t(text.size())));
    QVERIFY(std::holds_alternative<CheckMessage>(read));
    QCOMPARE(QString::fromStdString(std::get<CheckMessage>(read).text), message);
}

void TestFluxFeed::nearestInTime()
{
    // 17 Feb 06:00 UTC at 1296 MHz, from the list: Learmonth 05:00 that day (−1 h) is nearest;
    // within the day besides, San Vito at 12:00 (+6 h), Sag Hill at 17:00 the day before (−13 h)
    // and Palehua at 23:00 the day before (−7 h, nearer than its +17 h); Penticton has no figure.
    const double learmonth = byHand(610, 74, 1415, 133, 1296);
    const double sanVito = byHand(610, 72, 1415, 131, 1296);
    const double sagHill = byHand(610, 76, 1415, 119, 1296);
    const double palehua = byHand(610, 80, 1415, 138, 1296);
    for (const char *fixture : {"solar_radio_flux-2025-02-22.txt", "solar-radio-flux-2025-02-22.json"}) {
        const FluxList list = feedOf(readFixture(fixture)).list;
        const FluxAtTime at = fluxAtTime(list, 1296, unixSeconds(*readUtcTime("2025-02-17T06:00Z")));
        QCOMPARE(int(at.observatories.size()), 4);
        QCOMPARE(at.observatories[0].observatory, std::string("Learmonth"));
        QCOMPARE(at.observatories[0].hours, -1.0);
        QVERIFY(std::abs(at.observatories[0].estimate.flux - learmonth) < 1e-9);
        QCOMPARE(at.observatories[1].observatory, std::string("San Vito"));
        QVERIFY(std::abs(at.observatories[1].estimate.flux - sanVito) < 1e-9);
        QCOMPARE(at.observatories[2].observatory, std::string("Palehua"));
        QCOMPARE(at.observatories[2].hours, -7.0);
        QVERIFY(std::abs(at.observatories[2].estimate.flux - palehua) < 1e-9);
        QCOMPARE(at.observatories[3].hours, -13.0);
        const double spread = (palehua - sagHill) / 2 / learmonth;
        QVERIFY(std::abs(*at.spread - spread) < 1e-12);
        QVERIFY(std::abs(*at.spreadDb - 10 * std::log10(1 + spread)) < 1e-12);
        QCOMPARE(fluxAtTimeLines(fluxAtTime(list, 1296, unixSeconds(*readUtcTime("2025-02-17T04:30Z")))).front(),
                 "Ближайший: Learmonth, +0.5 ч: " + fixedDecimals(learmonth, 1));
        QCOMPARE(fluxAtTimeLines(at), (std::vector<std::string>{"Ближайший: Learmonth, -1.0 ч: 125.1",
                                                                 "Разброс 6.7 % (0.28 db), станций 4"}));
        const std::vector<std::string> others = otherObservatoryLines(at);
        QCOMPARE(int(others.size()), 3);
        QCOMPARE(others[1], "  Palehua, -7.0 ч: " + fixedDecimals(palehua, 1));
    }
}

void TestFluxFeed::nothingWithinADay()
{
    const FluxList list = feedOf(readFixture("solar_radio_flux-2025-02-22.txt")).list;
    QVERIFY(fluxAtTime(list, 1296, unixSeconds(*readUtcTime("2025-03-10T12:00Z"))).observatories.empty());
    // A day after the last report is still within it.
    QCOMPARE(fluxAtTime(list, 1296, unixSeconds(*readUtcTime("2025-02-22T22:00Z"))).observatories.front().hours, -23.0);
}

void TestFluxFeed::feedTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("utc"); // "" for none
    QTest::newRow("T and seconds") << "2025-03-08T12:00:00" << "2025-03-08T12:00Z";
    QTest::newRow("a space, a fraction, Z") << "2025-03-08 12:05:30.25Z" << "2025-03-08T12:05Z";
    QTest::newRow("an offset east taken away") << "2025-03-08T08:00:00+08:00" << "2025-03-08T00:00Z";
    QTest::newRow("an offset west over midnight") << "2025-03-08T22:00-0500" << "2025-03-09T03:00Z";
    QTest::newRow("the last minute of a leap day") << "2024-02-29T23:59:00" << "2024-02-29T23:59Z";
    QTest::newRow("24:00") << "2025-03-08T24:00:00" << "";
    QTest::newRow("minute 60") << "2025-03-08T12:60:00" << "";
    QTest::newRow("29 February of a common year") << "2025-02-29T12:00:00" << "";
    QTest::newRow("month 13") << "2025-13-01T12:00:00" << "";
    QTest::newRow("an offset of 15 hours") << "2025-03-08T12:00:00+15:00" << "";
    QTest::newRow("text after the time") << "2025-03-08T12:00:00 UTC" << "";
}

void TestFluxFeed::feedTimes()
{
    QFETCH(QString, text);
    QFETCH(QString, utc);
    const std::optional<UtcTime> read = readFeedTime(str(text));
    QCOMPARE(read ? QString::fromStdString(isoTime(*read)) : QString(), utc);
}

void TestFluxFeed::repeatsConflictsAndTimes()
{
    const auto report = [](const char *name, const char *time, int flux) {
        return QByteArray("{\"time_tag\": \"") + time + "\", \"common_name\": \"" + name
               + "\", \"details\": [{\"frequency\": 2800, \"flux\": " + QByteArray::number(flux)
               + ", \"observed_quality\": \"good\"}]}";
    };
    const QByteArray json = "[" + report("Penticton", "2025-02-16T17:00:00", 152) + ","
                            // the same values six hours later: a measurement of its own
                            + report("Penticton", "2025-02-16T23:00:00", 152) + ","
                            // the same sent again five minutes on: counted once
                            + report("Penticton", "2025-02-16T17:05:00", 152) + ","
                            // two reports of one time that differ: neither taken
                            + report("Learmonth", "2025-02-16T05:00:00", 150) + ","
                            + report("Learmonth", "2025-02-16T05:00:00", 170) + ","
                            // a day no calendar has
                            + report("Sagamore Hill", "2025-02-30T17:00:00", 160) + ","
                            // Perth's 13:00 is 05:00 UTC
                            + report("San Vito", "2025-02-16T13:00:00+08:00", 155) + "]";
    const FluxFeed feed = feedOf(json);
    const FluxList &list = feed.list;
    QCOMPARE(int(list.observatories.size()), 3);
    QVERIFY(columnOf(list, "Penticton", "1700") < list.observatories.size());
    QVERIFY(columnOf(list, "Penticton", "2300") < list.observatories.size());
    QVERIFY(columnOf(list, "San Vito", "0500") < list.observatories.size());
    QCOMPARE(columnOf(list, "Learmonth", "0500"), list.observatories.size());
    QCOMPARE(feed.conflicting, std::vector<std::string>{"Learmonth 2025-02-16 0500 UTC"});
    QCOMPARE(feed.dropped, 1);
    // A 23:00 measurement takes Penticton's 23:00 report, not another's.
    const FluxAtTime at = fluxAtTime(list, 2800, unixSeconds(*readUtcTime("2025-02-16T23:00Z")));
    QCOMPARE(list.observatories[at.observatories.front().column].utc, std::string("2300"));
}

QTEST_APPLESS_MAIN(TestFluxFeed)
#include "tst_fluxfeed.moc"
