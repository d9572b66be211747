// The seven-day flux list: reading it, and the flux at a measurement's frequency.
#include "calc/fluxinterpolation.h"
#include "calc/fluxlist.h"
#include "calc/fluxtable.h"
#include "calc/utctime.h"
#include "testsupport.h"

#include <QFile>

#include <cmath>
#include <QRegularExpression>

namespace {

// Reads a stored seven-day flux list and short made-up ones, and checks both the reader's
// acceptance and the figures worked out from the lists. The bytes from fixture() go through
// listOf() into a FluxList, whose days, rows and columns are then asked for a flux at a frequency,
// the nearest observatory, table lines and the figure offered for insertion. Texts that must be
// refused skip listOf() and go to the reader directly. Each test parses its own copy, so no state
// passes between tests and their order does not matter. Many tests address days, rows and columns
// by number, so a changed fixture shifts their expected values.
QByteArray fixture()
{
    return readFixture(QStringLiteral("solar_radio_flux-2025-02-22.txt"));
}

// Aborts the whole run on a refused text, because the QVERIFY family leaves a function with a bare
// return, which does not compile in one that returns a value. It is therefore fit just for texts
// that have to be read; notAList() asks readFluxList itself.
FluxList listOf(const QByteArray &text)
{
    const Outcome<FluxList> outcome = readFluxList(std::string_view(text.constData(), text.size()));
    if (const auto *message = std::get_if<CheckMessage>(&outcome))
        qFatal("not read: %s", message->text.c_str());
    return std::get<FluxList>(outcome);
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
// row, so the two must be renamed together.
class TestFluxList : public QObject
{
    Q_OBJECT

private slots:
    void readsTheFixture();
    void layoutDoesNotMatter_data();
    void layoutDoesNotMatter();
    void daysByDate();
    void notAList_data();
    void notAList();
    void interpolation_data();
    void interpolation();
    void nearestNoon_data();
    void nearestNoon();
    void aTieGoesToTheFirstListed_data();
    void aTieGoesToTheFirstListed();
    void aZeroIsNoMeasurement();
    void oneValueIsNoLine();
    void frequencyRange_data();
    void frequencyRange();
    void tableRows();
    void theOfferedFluxIsTheNearestInTime_data();
    void theOfferedFluxIsTheNearestInTime();
    void insertable_data();
    void insertable();
};

void TestFluxList::readsTheFixture()
{
    const FluxList list = listOf(fixture());
    QCOMPARE(list.issued, std::string("0152 UTC 22 Feb 2025"));
    QStringList names;
    QStringList times;
    for (const FluxObservatory &observatory : list.observatories) {
        names << QString::fromStdString(observatory.name);
        times << QString::fromStdString(observatory.utc);
    }
    // Penticton stands here three times, so a name alone does not pick a column; name and time
    // together do. The column numbers in later tests follow this order: 0 Learmonth, 1 San Vito, 2
    // Sag Hill, 3 Penticton at 1700, 5 Palehua.
    QCOMPARE(names,
             QStringList({"Learmonth", "San Vito", "Sag Hill", "Penticton", "Penticton", "Palehua", "Penticton"}));
    QCOMPARE(times, QStringList({"0500", "1200", "1700", "1700", "2000", "2300", "2300"}));
    QCOMPARE(int(list.days.size()), 7);
    QCOMPARE(list.days.front().date, std::string("2025 Feb 16"));
    QCOMPARE(list.days.back().date, std::string("2025 Feb 22"));
    int values = 0;
    for (const FluxDay &day : list.days) {
        QCOMPARE(int(day.rows.size()), 9);
        for (const FluxRow &row : day.rows) {
            QCOMPARE(int(row.values.size()), 7);
            // A cell without a measurement is an empty optional and adds 0, a filled one adds 1.
            for (const auto &value : row.values)
                values += value.has_value();
        }
    }
    // Seven days of nine rows and seven columns make 441 cells. If the -1 entries were taken as
    // values, the count would be far above 190.
    QCOMPARE(values, 190);
    QCOMPARE(list.days[0].rows[2].mhz, 610);
    QCOMPARE(list.days[0].rows[2].values[0], std::optional<int>(73));
    QCOMPARE(list.days[0].rows[2].values[1], std::optional<int>());
    QCOMPARE(list.days[5].rows[8].values[5], std::optional<int>(600));
    // The list was issued at 0152 UTC on its last day, before that day's first report at 0500, so
    // Feb 22 is empty and the newest day with values is index 5, Feb 21.
    QVERIFY(!list.days.back().hasValues());
    QCOMPARE(newestDayWithValues(list), std::optional<std::size_t>(5));
}

void TestFluxList::layoutDoesNotMatter_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray original = fixture();
    QByteArray narrow = original;
    // Eight blanks shrink to two, not to one, since a single blank also occurs inside names such
    // as San Vito and Sag Hill.
    narrow.replace(QByteArray("        "), QByteArray("  "));
    QByteArray windows = original;
    windows.replace("\n", "\r\n");
    QByteArray dense = original;
    dense.replace("\n\n", "\n");
    QByteArray tabs = original;
    // Seven blanks become two tabs and what is left of a gap stays as blanks, so tabs and blanks
    // stand mixed between the columns.
    tabs.replace("       ", "\t\t");
    QByteArray reworded = original;
    reworded.replace("# Please send comments", "# Comments to").replace(":Product:", ":Produkt:");
    QTest::newRow("narrow columns") << narrow;
    QTest::newRow("CR LF") << windows;
    QTest::newRow("no blank lines") << dense;
    QTest::newRow("tabs") << tabs;
    QTest::newRow("other comments") << reworded;
    QTest::newRow("a byte order mark") << "\xEF\xBB\xBF" + original;
}

// Looks at a name with a blank in it and at two cells deep in the table, one filled and one empty,
// so a column or row shifted by the changed layout would show.
void TestFluxList::layoutDoesNotMatter()
{
    QFETCH(QByteArray, text);
    const FluxList list = listOf(text);
    QCOMPARE(int(list.observatories.size()), 7);
    QCOMPARE(list.observatories[2].name, std::string("Sag Hill"));
    QCOMPARE(int(list.days.size()), 7);
    QCOMPARE(list.days[3].rows[4].values[2], std::optional<int>(175));
    QCOMPARE(list.days[3].rows[7].values[2], std::optional<int>());
}

void TestFluxList::daysByDate()
{
    const FluxList list = listOf(fixture());
    QCOMPARE(list.days[0].year, 2025);
    QCOMPARE(list.days[0].month, 2);
    QCOMPARE(list.days[0].day, 16);
    // Days are looked up by ISO date and answered by index: Feb 18 is two days after the first,
    // Feb 16, hence 2. March 18 shares its day number with a listed day and must still find
    // nothing.
    QCOMPARE(dayOn(list, "2025-02-18"), std::optional<std::size_t>(2));
    QCOMPARE(dayOn(list, "2025-03-18"), std::optional<std::size_t>());
    // The argument has to be in ISO form; a date in words gives no index even though the list has
    // that day.
    QCOMPARE(dayOn(list, "18 Feb 2025"), std::optional<std::size_t>());
    // A day written without its leading zero is still that day.
    const FluxList short_ = listOf("Freq  A\nMHZ 0500 UTC\n2025 Mar 6\n245 28\n");
    QCOMPARE(dayOn(short_, "2025-03-06"), std::optional<std::size_t>(0));
}

void TestFluxList::notAList_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    // Faults of structure all share this message; the size limit is the one refusal here with a
    // text of its own.
    const QString notAList = "7日間の太陽電波フラックスの一覧ではありません";
    QTest::newRow("empty") << QByteArray() << notAList;
    QTest::newRow("a web page") << QByteArray("<html><body>Not Found</body></html>") << notAList;
    QTest::newRow("heading only") << QByteArray("Freq Learmonth\nMHZ 0500 UTC\n") << notAList;
    QTest::newRow("times missing") << QByteArray("Freq Learmonth\n2025 Feb 16\n245 28\n") << notAList;
    QTest::newRow("rows before a date") << QByteArray("Freq Learmonth\nMHZ 0500 UTC\n245 28\n") << notAList;
    QTest::newRow("letters in a row") << QByteArray("Freq Learmonth\nMHZ 0500 UTC\n2025 Feb 16\n245 2x8\n") << notAList;
    // Two values stand under one observatory, so the second belongs to no column.
    QTest::newRow("more columns than observatories")
        << QByteArray("Freq Learmonth\nMHZ 0500 UTC\n2025 Feb 16\n245 28 30\n") << notAList;
    QTest::newRow("too many names for the times")
        << QByteArray("Freq A  B  C\nMHZ 0500 UTC\n2025 Feb 16\n245 28\n") << notAList;
    // The padding alone fills the whole 1 MiB, so the fixture before it takes the text over the
    // limit by its own length.
    QTest::newRow("over 1 MiB") << fixture() + QByteArray(1024 * 1024, '#') << "一覧が大きすぎます（1 MiB まで）";
    QTest::newRow("a row with fewer values than observatories")
        << QByteArray("Freq  A  B\nMHZ 0500 UTC 1200 UTC\n2025 Feb 16\n 245 28\n") << notAList;

    // A list cut short, as a download that ends early or a copy saved in part leaves it.
    const QByteArray whole = fixture();
    // Keeps the text up to and including the first occurrence of the given piece. The piece must
    // occur in the fixture: indexOf gives -1 otherwise, and the cut would fall within the first
    // bytes instead of the place the row is named for.
    const auto cutAfter = [&whole](const QByteArray &text) { return whole.left(whole.indexOf(text) + text.size()); };
    // The third value, 119, is cut to 1, which is still a number; the row betrays itself by having
    // three values for seven observatories and no line end.
    QTest::newRow("cut in a number") << cutAfter("  1415      134        -1       1") << notAList;
    QTest::newRow("cut in a row") << cutAfter("  1415      134        -1") << notAList;
    // Just the final newline is gone. A last line without its end cannot be told from one whose
    // last number lost digits, so it is refused.
    QTest::newRow("a last line without its end") << whole.chopped(1) << notAList;
    // The lines that remain are whole, so the row count has to tell: Feb 21 has one row where the
    // days before it have nine. A single row is no fault in itself, as the one-day list in
    // daysByDate() shows.
    QTest::newRow("cut at a day's end, the next day missing a row")
        << cutAfter("2025 Feb 21\n   245       30        20        41         -1         -1        29        -1\n")
        << notAList;
    QTest::newRow("cut after a date") << cutAfter("2025 Feb 16\n") << notAList;
}

void TestFluxList::notAList()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    const Outcome<FluxList> outcome = readFluxList(std::string_view(text.constData(), text.size()));
    // The kind of outcome is settled first, since std::get on the other alternative would throw
    // instead of giving a readable failure.
    QVERIFY(std::holds_alternative<CheckMessage>(outcome));
    QCOMPARE(QString::fromStdString(std::get<CheckMessage>(outcome).text), message);
}

void TestFluxList::interpolation_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("observatory");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("flux");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<bool>("estimate");

    // Between 73 sfu at 610 MHz and 134 at 1415 on the log-log line: ln(1296/610)/ln(1415/610) =
    // 0.896, and 73·(134/73)^0.896 = 125.77.
    QTest::newRow("Learmonth Feb 16, 1296 MHz") << 0 << 0 << 1296.0 << 125.77 << 610 << 1415 << false;
    // At a measured frequency the value itself is returned, and low and high are both that
    // frequency.
    QTest::newRow("a measured frequency") << 0 << 0 << 2695.0 << 181.0 << 2695 << 2695 << false;
    QTest::newRow("10 GHz between 8800 and 15400") << 0 << 2 << 10368.0 << 338.95 << 8800 << 15400 << false;
    // Below the lowest measured frequency the line through the two lowest points is carried on
    // downwards, and the result is marked as an estimate.
    QTest::newRow("2 m below the range") << 0 << 0 << 144.0 << 16.77 << 245 << 410 << true;
    QTest::newRow("24 GHz above the range") << 0 << 5 << 24048.0 << 985.48 << 8800 << 15400 << true;
    QTest::newRow("Penticton at its one frequency") << 0 << 3 << 2800.0 << 185.0 << 2800 << 2800 << false;
    // The missing 8800 MHz is passed over and the line starts from 4995, the next measured
    // frequency below; this is still interpolation, not an estimate.
    QTest::newRow("Sag Hill with 8800 missing") << 3 << 2 << 10368.0 << 394.80 << 4995 << 15400 << false;
}

void TestFluxList::interpolation()
{
    QFETCH(int, day);
    QFETCH(int, observatory);
    QFETCH(double, mhz);
    QFETCH(double, flux);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(bool, estimate);

    const FluxList list = listOf(fixture());
    const std::optional<FluxEstimate> found = fluxAt(list.days[day], observatory, mhz);
    QVERIFY(found);
    // The expected figures are given to two decimals, hence the tolerance of 0.01.
    QVERIFY2(qAbs(found->flux - flux) < 0.01, qPrintable(QString::number(found->flux, 'f', 4)));
    QCOMPARE(found->lowMhz, low);
    QCOMPARE(found->highMhz, high);
    QCOMPARE(found->extrapolated, estimate);
}

void TestFluxList::nearestNoon_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("observatory");

    // Time of day runs round the clock: 2300 is one hour from midnight, not 23, so Palehua beats
    // Learmonth's five hours.
    QTest::newRow("midnight: Palehua at 2300") << 0 << 0 << 5;
    QTest::newRow("noon, San Vito measured") << 1 << 12 * 60 + 10 << 1;
    // San Vito reports at exactly noon but has no figure that day, so Sag Hill, five hours off,
    // wins over Learmonth, seven hours off.
    QTest::newRow("noon, San Vito without values") << 0 << 12 * 60 << 2;
    QTest::newRow("early morning: Learmonth") << 0 << 4 * 60 << 0;
}

void TestFluxList::nearestNoon()
{
    QFETCH(int, day);
    QFETCH(int, minutes);
    QFETCH(int, observatory);
    const FluxList list = listOf(fixture());
    QCOMPARE(nearestObservatory(list, list.days[day], 1296, minutes), std::optional<std::size_t>(observatory));
    QVERIFY(!fluxAt(list.days[0], 1, 1296));
    // The last day has no values, so no observatory is found at whatever time is asked.
    QCOMPARE(nearestObservatory(list, list.days[6], 1296, minutes), std::optional<std::size_t>());
}

// The first two rows ask for 2800 MHz because Penticton has a figure at no other frequency; at
// 1296 MHz it would drop out and leave no tie.
void TestFluxList::aTieGoesToTheFirstListed_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("observatory");
    // Sag Hill and Penticton both at 1700 UTC; Palehua and Penticton both at 2300 UTC; and
    // 0200 UTC three hours from Palehua and from Learmonth alike.
    QTest::newRow("at 1700 UTC") << 2800.0 << 17 * 60 << 2;
    QTest::newRow("at 2300 UTC") << 2800.0 << 23 * 60 << 5;
    QTest::newRow("halfway over midnight") << 1296.0 << 2 * 60 << 0;
}

void TestFluxList::aTieGoesToTheFirstListed()
{
    QFETCH(double, mhz);
    QFETCH(int, minutes);
    QFETCH(int, observatory);
    const FluxList list = listOf(fixture());
    QCOMPARE(nearestObservatory(list, list.days[0], mhz, minutes), std::optional<std::size_t>(observatory));
}

void TestFluxList::aZeroIsNoMeasurement()
{
    // Learmonth's 1415 MHz of Feb 16 given as 0: the figure there comes from its neighbours,
    // 73 sfu at 610 MHz and 181 at 2695, on the log-log line: 73·(1415/610)^(ln(181/73)/ln(2695/610)).
    QByteArray text = fixture();
    const QByteArray row = "  1415      134        -1       119";
    // Makes sure the row is there before indexOf is used as a position. The first occurrence is
    // replaced, which is the one of Feb 16.
    QVERIFY(text.contains(row));
    text.replace(text.indexOf(row), row.size(), "  1415        0        -1       119");
    const FluxList list = listOf(text);
    const std::optional<FluxEstimate> found = fluxAt(list.days[0], 0, 1415);
    QVERIFY(found);
    // Taken as a measurement, the 0 would have given 1415 for both ends; it also has no logarithm
    // and so no place on the line.
    QCOMPARE(found->lowMhz, 610);
    QCOMPARE(found->highMhz, 2695);
    // Comes to about 122.1 sfu, clearly apart from the 134 that the untouched list gives.
    const double expected = 73 * std::pow(1415.0 / 610, std::log(181.0 / 73) / std::log(2695.0 / 610));
    QVERIFY(std::abs(found->flux - expected) < 1e-9);
}

void TestFluxList::oneValueIsNoLine()
{
    const FluxList list = listOf(fixture());
    // Penticton measures 2800 MHz alone: no figure at any other frequency, and so never the
    // nearest at 1700 UTC unless the frequency is its own.
    for (const double mhz : {144.0, 1296.0, 2799.0, 10368.0})
        QVERIFY(!fluxAt(list.days[0], 3, mhz));
    QCOMPARE(nearestObservatory(list, list.days[0], 1296, 17 * 60), std::optional<std::size_t>(2));
    // On Feb 17 Sag Hill has no figure at this frequency either, so San Vito at 1200, five hours
    // away, is chosen before Palehua at 2300, six hours away.
    QCOMPARE(nearestObservatory(list, list.days[1], 1296, 17 * 60), std::optional<std::size_t>(1));
    QCOMPARE(nearestObservatory(list, list.days[1], 2800, 17 * 60), std::optional<std::size_t>(3));
}

void TestFluxList::frequencyRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Both limits belong to the range, as the rows for 100 and 50000 show; a negative value or an
    // empty text gets a message of its own.
    const QString outside = "太陽電波フラックスは 100 MHz から 50 GHz までの周波数でしか求められません";
    QTest::newRow("2 m") << "144"
                         << "";
    QTest::newRow("the lowest") << "100"
                                << "";
    QTest::newRow("the highest") << "50000"
                                 << "";
    QTest::newRow("just below") << "99.99" << outside;
    QTest::newRow("just above") << "50000.01" << outside;
    QTest::newRow("1e10") << "1e10" << outside;
    QTest::newRow("1e300") << "1e300" << outside;
    QTest::newRow("negative") << "-1296"
                              << "周波数は正の値にしてください";
    QTest::newRow("empty") << ""
                           << "周波数を入れてください";
}

void TestFluxList::frequencyRange()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    Double mhz;
    const std::optional<CheckMessage> problem = readFluxFrequency(text.toStdString(), mhz);
    // An empty expected message stands for an accepted frequency.
    QCOMPARE(problem ? QString::fromStdString(problem->text) : QString(), message);
}

void TestFluxList::tableRows()
{
    const FluxList list = listOf(fixture());
    QStringList lines;
    for (const FluxTableRow &row : fluxTableRows(list, list.days[0], 1296))
        lines << QString::fromStdString(fluxTableLine(row));
    // At 1296 MHz San Vito, without values that day, and Penticton's three columns have no figure
    // and so no line; the others keep the order of the list.
    QCOMPARE(lines,
             QStringList({"Learmonth, 0500 UTC: 125.8 (610–1415 MHz)", "Sag Hill, 1700 UTC: 113.6 (610–1415 MHz)",
                          "Palehua, 2300 UTC: 130.4 (610–1415 MHz)"}));
    const std::vector<FluxTableRow> atTwoMetres = fluxTableRows(list, list.days[0], 144);
    QCOMPARE(QString::fromStdString(fluxTableLine(atTwoMetres.front())),
             "Learmonth, 0500 UTC: 16.8 (245–410 MHz) оценка");
    // The line shows 16.8 while the figure to insert is a whole number, 17.
    QCOMPARE(atTwoMetres.front().insertable, std::optional<int>(17));
    const std::vector<FluxTableRow> atItsOwn = fluxTableRows(list, list.days[0], 2800);
    // Just San Vito is missing now. Rows are numbered apart from the list's columns: row 2 here is
    // Penticton at 1700, which is column 3.
    QCOMPARE(int(atItsOwn.size()), 6);
    QCOMPARE(QString::fromStdString(fluxTableLine(atItsOwn[2])), "Penticton, 1700 UTC: 185.0 (2800 MHz)");
}

void TestFluxList::theOfferedFluxIsTheNearestInTime_data()
{
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("observatory");
    QTest::addColumn<int>("flux");
    QTest::newRow("the morning: the first listed") << "2025-02-16T05:10Z"
                                                   << "Learmonth" << 126;
    QTest::newRow("the evening: the second") << "2025-02-16T17:20Z"
                                             << "Sag Hill" << 114;
    QTest::newRow("the night: the last") << "2025-02-16T22:50Z"
                                         << "Palehua" << 130;
}

// The times lie within twenty minutes of one observatory's report, and the offered flux is its
// table figure rounded: 125.8 to 126, 113.6 to 114, 130.4 to 130.
void TestFluxList::theOfferedFluxIsTheNearestInTime()
{
    QFETCH(QString, at);
    QFETCH(QString, observatory);
    QFETCH(int, flux);
    const std::optional<OfferedFlux> offered = offeredFlux(listOf(fixture()), 1296, unixSeconds(*readUtcTime(str(at))));
    QVERIFY(offered);
    QCOMPARE(QString::fromStdString(offered->source.observatory), observatory);
    QCOMPARE(offered->flux, flux);
}

void TestFluxList::insertable_data()
{
    QTest::addColumn<double>("flux");
    QTest::addColumn<int>("expected"); // 0 for none
    QTest::newRow("rounded") << 125.77 << 126;
    QTest::newRow("a half rounds up") << 113.5 << 114;
    QTest::newRow("the smallest") << 0.5 << 1;
    // This would round to 0, which is not a usable flux, so nothing is offered.
    QTest::newRow("below one") << 0.49 << 0;
    // The largest int is 2147483647. With .4 the value still rounds to it; with .5 it would round
    // up to one more and not fit.
    QTest::newRow("the largest") << 2147483647.4 << 2147483647;
    QTest::newRow("past the largest") << 2147483647.5 << 0;
    QTest::newRow("infinite") << qInf() << 0;
    QTest::newRow("not a number") << qQNaN() << 0;
}

void TestFluxList::insertable()
{
    QFETCH(double, flux);
    QFETCH(int, expected);
    // 0 can stand for no result in the table because 0 is itself no permitted result.
    QCOMPARE(insertableFlux(flux), expected == 0 ? std::optional<int>() : std::optional<int>(expected));
}

QTEST_APPLESS_MAIN(TestFluxList)
#include "tst_fluxlist.moc"
