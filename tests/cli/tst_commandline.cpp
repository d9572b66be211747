// zorvan-calc: options, streams and exit statuses.
#include "cli/commandline.h"
#include "physics/sunposition.h"
#include "cli/qtoutputs.h"
#include "journal/measurementlog.h"
#include "runtime/formatting.h"
#include "filetargets.h"
#include "loopbackport.h"
#include "soundfiles.h"
#include "mountnamespace.h"
#include "rtltcpserver.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sstream>
#include <thread>

#include <sys/stat.h>

namespace {

// What a run of the command line leaves behind: its exit status and the full text of both streams,
// so that a test can compare stdout and stderr apart. A warning that strays into the report, or a
// report line that strays into the errors, then shows up as a difference.
struct Run
{
    int status;
    std::string out;
    std::string err;
};

// Calls runCommandLine inside the test's own process, with string streams in place of stdout and
// stderr. Variables set with qputenv and a SIGINT raised in the test therefore reach the command
// directly, with no child process between. toTerminal is what the command is told about its
// output; the streams are strings either way. Tests that need the built program itself, its
// streams or its libraries start ZORVAN_CALC with QProcess instead.
Run run(const QStringList &arguments, bool toTerminal = false)
{
    // The arguments after the program's name: "design" or "--help" comes first, and an empty list
    // is the case of no command at all.
    std::vector<std::string> args;
    for (const QString &argument : arguments)
        args.push_back(str(argument));
    std::ostringstream out;
    std::ostringstream err;
    const int status = runCommandLine(args, out, err, qtOutputs, toTerminal);
    return {status, out.str(), err.str()};
}

} // namespace

// Qt Test runs the private slots in the order they are declared here, which is not quite the order
// of the definitions below. A slot whose name ends in _data is not a test of its own: it fills the
// table for the slot of the same name without the ending, which then runs once per row.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void everyOptionReachesItsField_data();
    void everyOptionReachesItsField();
    void statuses_data();
    void statuses();
    void optionsAreFieldTexts_data();
    void optionsAreFieldTexts();
    void helpOfOneCommand_data();
    void helpOfOneCommand();
    void programPrintsStartValues();
    void programDrawsWithoutADisplay();
    void builderFiles_data();
    void builderFiles();
    void fluxFromAPipeIsRefusedAtOnce();
    void outThroughALinkToAPipe();
    void unwritableOutputFails_data();
    void unwritableOutputFails();
    void fullDiskKeepsEveryOutput_data();
    void fullDiskKeepsEveryOutput();
    void seriesDatedByItsReadings_data();
    void seriesDatedByItsReadings();
    void noiseReadingsIntoTheSeries();
    void pointsThroughRotctld();
    void aSilentNameServerIsNotWaitedOn();
    void listensThroughRtlTcp();
    void aNoteReachesNoTerminalAsItIs();
    void anUnreadableSettingsFileIsSaid();
    void everyFigureIsANumber_data();
    void everyFigureIsANumber();
    void whereAModelEnds_data();
    void whereAModelEnds();
    void aDayWithoutTheFrequency();
    void calculationsNeedNoQt_data();
    void calculationsNeedNoQt();
};

// The table pairs an argument list with one line that the report must hold. Options without which
// a command would refuse to answer are given too, so a row named after one option often carries
// several; the figure in the line is the one that the named option moves.
void TestCommandLine::everyOptionReachesItsField_data()
{
    // Each option given a value that shows in a line of its own, so that an option dropped, or
    // read into another's field, prints something else. The lines are the figures checked
    // against their published anchors elsewhere.
    QTest::addColumn<QStringList>("arguments");
    // Compared as a whole line, not as a part of one, so blanks at the end count: "f/D    0.40 "
    // and "Solar FLUX= 150 " must keep theirs.
    QTest::addColumn<QString>("line");
    QTest::newRow("design --freq") << QStringList{"design", "--freq", "2304"} << "Частота 2304.00 MHz";
    QTest::newRow("design --diameter") << QStringList{"design", "--diameter", "1200"} << "Диам. 1200.00 mm";
    QTest::newRow("design --efficiency") << QStringList{"design", "--efficiency", "60"} << "КИП:      60.00 %";
    QTest::newRow("design --fd") << QStringList{"design", "--fd", "0.4"} << "f/D    0.40 ";
    QTest::newRow("design --step") << QStringList{"design", "--format", "csv", "--step", "33"} << "33.000,0.181";
    // The focus follows from the diameter and the depth as D²/(16·d): 1500²/(16·200) = 703.1 mm,
    // and 703.1/1500 gives f/D 0.47. The next row turns it about: 1200²/(16·250) = 360 mm, which
    // is 0.30 of the diameter.
    QTest::newRow("existing --diameter") << QStringList{"existing", "--depth", "200", "--diameter", "1500"}
                                         << "f/D 0.47";
    QTest::newRow("existing --depth") << QStringList{"existing", "--diameter", "1200", "--depth", "250"} << "f/D 0.30";
    // The half angle from the focus to the rim is 2·atan(1/(4·f/D)). For 0.5 that is 2·atan(0.5) =
    // 53.13°.
    QTest::newRow("feed --fd") << QStringList{"feed", "--q", "4", "--fd", "0.5"} << "Угол облучения 53.13 гр";
    // The edge taper is the feed's own fall plus the longer way to the rim. At f/D 0.4 the rim
    // stands at 64.0°, whose cosine is 0.438: 10·6·log10(0.438) = -21.5 dB, and 20·log10((1 +
    // 0.438)/2) = -2.9 dB more, together -24.4 dB.
    QTest::newRow("feed --q") << QStringList{"feed", "--fd", "0.4", "--q", "6"} << "Спад на краю -24.4 дБ";
    // The beamwidth is the full one at -10 dB, so half of it, 40°, sets the exponent: q =
    // -1/log10(cos 40°) = 8.64. The same sum as for --q then gives -31.0 - 2.9 = -33.8 dB at the
    // rim; 80 taken for the half width would give quite another figure.
    QTest::newRow("feed --bw10") << QStringList{"feed", "--fd", "0.4", "--bw10", "80"} << "Спад на краю -33.8 дБ";
    // Blockage needs both figures, hence one row for two options: (1 - (300/3000)²)² = 0.980.
    QTest::newRow("feed --diameter and --blockage")
        << QStringList{"feed", "--fd", "0.4", "--q", "4", "--diameter", "3000", "--blockage", "300"}
        << "Затенение 98.0 %";
    // The surface factor is exp(-(4π·rms/λ)²). At 10368 MHz λ is 28.9 mm, so 1 mm rms gives
    // exp(-0.189) = 82.8 %; a dropped frequency or rms would move it.
    QTest::newRow("feed --rms and --freq")
        << QStringList{"feed", "--fd", "0.4", "--q", "4", "--rms", "1", "--freq", "10368"}
        << "Точность поверхности 82.8 %";
    QTest::newRow("gt --flux") << QStringList{"gt", "--flux", "150"} << "Solar FLUX= 150 ";
    QTest::newRow("gt --freq") << QStringList{"gt", "--freq", "2304"} << "Частота= 2304 MHz";
    QTest::newRow("gt --sun") << QStringList{"gt", "--sun", "1.8"} << "Солн = 1.80 В ";
    QTest::newRow("gt --cold") << QStringList{"gt", "--cold", "0.9"} << "Холодное небо  = 0.90 В";
    QTest::newRow("gt --sun-db") << QStringList{"gt", "--sun-db", "5"} << "Шум Солнца = 5 db ";
    QTest::newRow("gt --locator and --time") << QStringList{"gt", "--locator", "KP20le", "--time", "2025-02-16T10:00Z"}
                                             << "Измерение: дата и время 2025-02-16 @ 10:00 UTC";
    // The beam is 70·λ/D: 70·231.3/3000 = 5.40° at 1296 MHz, which is the page's start frequency
    // as no --freq is given. K corrects for the sun's disc within that beam, and the next row's
    // wider sun moves K alone, from 1.003 to 1.006.
    QTest::newRow("gt --dish") << QStringList{"gt", "--time", "2025-02-16T10:00Z", "--dish", "3000"}
                               << "ШДН 5.40 гр, K = 1.003";
    QTest::newRow("gt --sun-size") << QStringList{"gt",         "--time", "2025-02-16T10:00Z", "--dish", "3000",
                                                  "--sun-size", "0.7"}
                                   << "ШДН 5.40 гр, K = 1.006";
    // The difference is measured less predicted: with the start voltages 4.13 - 13.90 = -9.77 db.
    // The two rows after it keep the same 4.13 and move the prediction, 12.41 with a loss before
    // the receiver and 14.60 with a better efficiency, so an option that failed to arrive would
    // leave 13.90 standing.
    QTest::newRow("gt --nf") << QStringList{"gt", "--time", "2025-02-16T10:00Z", "--dish", "3000", "--nf", "0.8"}
                             << "Прогноз шума Солнца 13.90 db, разница -9.77 db";
    QTest::newRow("gt --loss") << QStringList{"gt",     "--time", "2025-02-16T10:00Z", "--dish", "3000", "--nf", "0.8",
                                              "--loss", "0.4"}
                               << "Прогноз шума Солнца 12.41 db, разница -8.28 db";
    QTest::newRow("gt --efficiency") << QStringList{"gt",   "--time", "2025-02-16T10:00Z", "--dish", "3000",
                                                    "--nf", "0.8",    "--efficiency",      "65"}
                                     << "Прогноз шума Солнца 14.60 db, разница -10.47 db";
    // The cold sky's azimuth and elevation say where in the sky it lies once the station and the
    // hour are known, which is why this row gives --locator and --time as well.
    QTest::newRow("gt --cold-az and --cold-el")
        << QStringList{"gt",        "--time", "2025-02-16T10:00Z", "--locator", "KP20le",
                       "--cold-az", "200",    "--cold-el",         "30"}
        << "Холодное небо AZ= 200.0  EL= 30.0: b = -18.0";
    // Gain is η·(πD/λ)² with η at its start value of 55 %: at 2304 MHz and 3000 mm 37.20 - 2.60 =
    // 34.60 dbi. The rows for --diameter and --efficiency move the other two terms: 30.26 - 2.60 =
    // 27.67 for 2400 mm, and 32.20 - 2.22 = 29.98 for 60 %, both at 1296 MHz.
    QTest::newRow("budget --freq") << QStringList{"budget", "--freq", "2304",   "--diameter", "3000",
                                                  "--nf",   "0.5",    "--flux", "130"}
                                   << "Усил 34.60 dbi";
    QTest::newRow("budget --diameter") << QStringList{"budget", "--freq", "1296",   "--diameter", "2400",
                                                      "--nf",   "0.5",    "--flux", "130"}
                                       << "Усил 27.67 dbi";
    QTest::newRow("budget --efficiency") << QStringList{"budget", "--freq", "1296", "--diameter",   "3000", "--nf",
                                                        "0.5",    "--flux", "130",  "--efficiency", "60"}
                                         << "Усил 29.98 dbi";
    // A gain given outright stands in for the diameter, so this row has no --diameter and the
    // figure comes back as it was typed.
    QTest::newRow("budget --gain") << QStringList{"budget", "--freq", "1296",   "--nf", "0.5",
                                                  "--flux", "130",    "--gain", "31"}
                                   << "Усил 31.00 dbi";
    QTest::newRow("budget --tsys") << QStringList{"budget", "--freq", "1296",   "--diameter", "3000",
                                                  "--flux", "130",    "--tsys", "90"}
                                   << "Tсист 90.0 K";
    // 0.9 dB of noise figure is 290·(10^0.09 - 1) = 66.8 K of receiver; the other 18.8 K of the
    // 85.6 K are the sky and the ground at their start values.
    QTest::newRow("budget --nf") << QStringList{"budget", "--freq", "1296",   "--diameter", "3000",
                                                "--nf",   "0.9",    "--flux", "130"}
                                 << "Tсист 85.6 K";
    // Loss ahead of the receiver adds to the noise figure in decibels before the sum is turned
    // into kelvins: 0.5 + 0.3 = 0.8 dB is 58.7 K, which with the sky and the ground comes to 77.4
    // K.
    QTest::newRow("budget --loss") << QStringList{"budget", "--freq", "1296", "--diameter", "3000", "--nf",
                                                  "0.5",    "--flux", "130",  "--loss",     "0.3"}
                                   << "Tсист 77.4 K";
    QTest::newRow("budget --tsky") << QStringList{"budget", "--freq", "1296", "--diameter", "3000", "--nf",
                                                  "0.5",    "--flux", "130",  "--tsky",     "50"}
                                   << "Tнеба 50.0 K";
    QTest::newRow("budget --tground") << QStringList{"budget", "--freq", "1296", "--diameter", "3000", "--nf",
                                                     "0.5",    "--flux", "130",  "--tground",  "60"}
                                      << "Tземли 60.0 K";
    // With a feed described by --fd and --q the ground's share is worked out from what spills past
    // the rim and is no longer the start value. The narrower feed of the next row, 80° at -10 dB,
    // spills less: 0.1 K instead of 2.3 K.
    QTest::newRow("budget --fd and --q") << QStringList{"budget", "--freq", "1296", "--diameter", "3000", "--nf", "0.5",
                                                        "--flux", "130",    "--fd", "0.4",        "--q",  "4"}
                                         << "Tземли 2.3 K";
    QTest::newRow("budget --bw10") << QStringList{"budget", "--freq", "1296", "--diameter", "3000",   "--nf", "0.5",
                                                  "--flux", "130",    "--fd", "0.4",        "--bw10", "80"}
                                   << "Tземли 0.1 K";
    // The sun's temperature is flux times effective area over 2k: 150 sfu on 0.55·7.07 m² gives
    // 2111.9 K, and dividing by the beam's correction of 1.003 leaves 2105.6 K.
    QTest::newRow("budget --flux") << QStringList{"budget", "--freq", "1296",   "--diameter", "3000",
                                                  "--nf",   "0.5",    "--flux", "150"}
                                   << "Tсолнца 2105.6 K";
    QTest::newRow("budget --measured") << QStringList{"budget", "--freq", "1296", "--diameter", "3000", "--nf",
                                                      "0.5",    "--flux", "130",  "--measured", "14"}
                                       << "Измерено 14.00 db";
    QTest::newRow("budget --ground-y") << QStringList{"budget", "--freq",     "1296",   "--diameter", "3000",
                                                      "--nf",   "0.5",        "--flux", "130",        "--measured",
                                                      "14.8",   "--ground-y", "7.5"}
                                       << "Tсист по земле 61.9 K";
    // The radiometer's error goes as 1/√(B·τ). This row has 10000 Hz for 1 s and the next 2500 Hz
    // for 4 s: the same product of 10000, thus 1 % and the same line from both. Each still shows
    // its own option arriving, since a dropped one would change the product.
    QTest::newRow("budget --bandwidth") << QStringList{"budget", "--freq",        "1296",   "--diameter",  "3000",
                                                       "--nf",   "0.5",           "--flux", "130",         "--measured",
                                                       "14.8",   "--integration", "1",      "--bandwidth", "10000"}
                                        << "Точность (−0.42/+0.47) db";
    QTest::newRow("budget --integration")
        << QStringList{"budget", "--freq",     "1296", "--diameter",  "3000", "--nf",          "0.5", "--flux",
                       "130",    "--measured", "14.8", "--bandwidth", "2500", "--integration", "4"}
        << "Точность (−0.42/+0.47) db";
    // An error of 10 % in the flux outweighs the receiver's own noise and widens the interval to
    // -0.82/+0.98. The two sides differ because the error is carried in linear units and printed
    // in decibels.
    QTest::newRow("budget --flux-error") << QStringList{"budget", "--freq",        "1296", "--diameter",
                                                        "3000",   "--nf",          "0.5",  "--flux",
                                                        "130",    "--measured",    "14.8", "--bandwidth",
                                                        "2500",   "--integration", "1",    "--flux-error",
                                                        "10"}
                                         << "Точность (−0.82/+0.98) db";
    // Y is in decibels: 5 dB is 3.162. With the cold load at its start value of 290 K, (10000 -
    // 3.162·290)/2.162 = 4200.6 K. The cold row puts 77 in place of 290, and the Y row 6 dB, or
    // 3.981, in place of 3.162.
    QTest::newRow("yfactor --hot") << QStringList{"yfactor", "--y", "5", "--hot", "10000"} << "Tпр 4200.6 K";
    // An ENR of 16 dB stands for a hot load of 290·10^1.6 + 290 = 11835 K, which then goes through
    // the same quotient as --hot and gives 5049.3 K.
    QTest::newRow("yfactor --enr") << QStringList{"yfactor", "--y", "5", "--enr", "16"} << "Tпр 5049.3 K";
    QTest::newRow("yfactor --cold") << QStringList{"yfactor", "--y", "5", "--hot", "9000", "--cold", "77"}
                                    << "Tпр 4049.7 K";
    QTest::newRow("yfactor --y") << QStringList{"yfactor", "--hot", "9000", "--y", "6"} << "Tпр 2631.8 K";
    QTest::newRow("moon --locator") << QStringList{"moon", "--time", "2025-02-16T10:00Z", "--locator", "JO65"}
                                    << "Луна EL= -20.6  AZ= 292.4";
    QTest::newRow("moon --time") << QStringList{"moon", "--locator", "KP20le", "--time", "2025-02-16T12:00Z"}
                                 << "Луна EL= -33.3  AZ= 337.1";
    QTest::newRow("moon --freq") << QStringList{"moon",   "--locator", "KP20le", "--time", "2025-02-16T10:00Z",
                                                "--freq", "2304"}
                                 << "Потери EME 277.1 db";
    QTest::newRow("moon --diameter") << QStringList{"moon", "--locator", "KP20le",     "--time", "2025-02-16T10:00Z",
                                                    "--nf", "0.5",       "--diameter", "4000"}
                                     << "Заполнение 1.0 %";
    // Gain counts twice in an echo, sent and received. 100 W into the 29.6 dbi of a 3 m dish at 55
    // % gives about 1.25 db; 31 dbi is 1.4 more, so 1.25 + 2·1.4 = 4.0 db. An efficiency of 65 %
    // adds 0.73 dB to the gain, twice as well: 2.7 db.
    QTest::newRow("moon --gain") << QStringList{"moon", "--locator", "KP20le",     "--time", "2025-02-16T10:00Z",
                                                "--nf", "0.5",       "--diameter", "3000",   "--power",
                                                "100",  "--gain",    "31"}
                                 << "Эхо S/N 4.0 db";
    QTest::newRow("moon --efficiency")
        << QStringList{"moon",       "--locator", "KP20le",  "--time", "2025-02-16T10:00Z", "--nf", "0.5",
                       "--diameter", "3000",      "--power", "100",    "--efficiency",      "65"}
        << "Эхо S/N 2.7 db";
    QTest::newRow("moon --tsys") << QStringList{"moon",       "--locator", "KP20le", "--time", "2025-02-16T10:00Z",
                                                "--diameter", "3000",      "--tsys", "90"}
                                 << "Шум Луны 0.06 db";
    QTest::newRow("moon --nf") << QStringList{"moon",       "--locator", "KP20le", "--time", "2025-02-16T10:00Z",
                                              "--diameter", "3000",      "--nf",   "0.9"}
                               << "Шум Луны 0.06 db";
    QTest::newRow("moon --loss") << QStringList{"moon",       "--locator", "KP20le", "--time", "2025-02-16T10:00Z",
                                                "--diameter", "3000",      "--nf",   "0.5",    "--loss",
                                                "0.3"}
                                 << "Шум Луны 0.07 db";
    QTest::newRow("moon --tsky") << QStringList{"moon",       "--locator", "KP20le", "--time", "2025-02-16T10:00Z",
                                                "--diameter", "3000",      "--nf",   "0.5",    "--tsky",
                                                "50"}
                                 << "Шум Луны 0.06 db";
    QTest::newRow("moon --tground") << QStringList{"moon",       "--locator", "KP20le", "--time", "2025-02-16T10:00Z",
                                                   "--diameter", "3000",      "--nf",   "0.5",    "--tground",
                                                   "60"}
                                    << "Шум Луны 0.06 db";
    // Twice the power of the 100 W rows is 3.0 dB more, 4.3 db in place of about 1.25.
    QTest::newRow("moon --power") << QStringList{"moon",       "--locator", "KP20le", "--time", "2025-02-16T10:00Z",
                                                 "--diameter", "3000",      "--nf",   "0.5",    "--power",
                                                 "200"}
                                  << "Эхо S/N 4.3 db";
    QTest::newRow("moon --tx-loss") << QStringList{"moon",       "--locator", "KP20le", "--time", "2025-02-16T10:00Z",
                                                   "--diameter", "3000",      "--nf",   "0.5",    "--power",
                                                   "100",        "--tx-loss", "1"}
                                    << "Эхо S/N 0.2 db";
    // A narrower band passes less noise: 20 Hz against the 50 Hz that the other echo rows imply is
    // 10·log10(50/20) = 4.0 dB better, 1.25 + 4.0 = 5.2 db.
    QTest::newRow("moon --bandwidth")
        << QStringList{"moon", "--locator", "KP20le",  "--time", "2025-02-16T10:00Z", "--diameter", "3000",
                       "--nf", "0.5",       "--power", "100",    "--bandwidth",       "20"}
        << "Эхо S/N 5.2 db";
    // Works backwards from the moon's noise as measured: 0.5 dB is a rise by the factor 1.122, so
    // the moon's share of about 1.3 K divided by 0.122 gives 10.5 K.
    QTest::newRow("moon --measured") << QStringList{"moon",       "--locator", "KP20le", "--time", "2025-02-16T10:00Z",
                                                    "--diameter", "3000",      "--nf",   "0.5",    "--measured",
                                                    "0.5"}
                                     << "Tсист по Луне 10.5 K";
    // An offset dish's focus from its rim alone is W³/(16·d·H): 480³/(16·43·500) = 321.5 mm. The
    // rows for height and depth each change one factor below the line, 272.1 mm for 520 and 270.4
    // mm for 45.
    QTest::newRow("offset --width") << QStringList{"offset", "--height", "500", "--depth", "43", "--width", "480"}
                                    << "Фокус 321.5 mm";
    QTest::newRow("offset --height") << QStringList{"offset", "--width", "460", "--depth", "43", "--height", "520"}
                                     << "Фокус 272.1 mm";
    QTest::newRow("offset --depth") << QStringList{"offset", "--width", "460", "--height", "500", "--depth", "45"}
                                    << "Фокус 270.4 mm";
    // An offset dish catches what a round one of its short axis would: η·(π·460/28.9)² is 33.98 -
    // 2.60 = 31.38 dbi. The next row's 65 % takes off 1.87 instead and leaves 32.10.
    QTest::newRow("offset --freq") << QStringList{"offset",  "--width", "460",    "--height", "500",
                                                  "--depth", "43",      "--freq", "10368"}
                                   << "Усил 31.38 dbi";
    QTest::newRow("offset --efficiency") << QStringList{"offset", "--width", "460",   "--height",     "500", "--depth",
                                                        "43",     "--freq",  "10368", "--efficiency", "65"}
                                         << "Усил 32.10 dbi";
    QTest::newRow("offset --step") << QStringList{"offset",  "--width", "460",    "--height", "500",
                                                  "--depth", "43",      "--step", "100"}
                                   << "Глубина по длинной оси:";
    QTest::newRow("offset --locator") << QStringList{"offset",  "--width", "460",       "--height", "500",
                                                     "--depth", "43",      "--locator", "JO65"}
                                      << "Спутник AZ= 164.3  EL= 25.7";
    // JO65 is centred on 13° E, so a satellite at 13° stands due south, at azimuth 180.0. The row
    // before it leaves the longitude at its start value and looks east of south.
    QTest::newRow("offset --sat-lon") << QStringList{"offset", "--width",   "460",  "--height",  "500", "--depth",
                                                     "43",     "--locator", "JO65", "--sat-lon", "13"}
                                      << "Спутник AZ= 180.0  EL= 26.8";
    // With no day asked for, the newest day that has values is taken: 21 February, although the
    // saved list runs to the 22nd, whose values are still missing.
    QTest::newRow("flux --freq") << QStringList{"flux", "--file", ZORVAN_TEST_DATA "/solar_radio_flux-2025-02-22.txt",
                                                "--freq", "2304"}
                                 << "2025 Feb 21, 2304.00 MHz";
    QTest::newRow("flux --day") << QStringList{"flux", "--file", ZORVAN_TEST_DATA "/solar_radio_flux-2025-02-22.txt",
                                               "--day", "2025-02-20"}
                                << "2025 Feb 20, 1296.00 MHz";
    QTest::newRow("flux --time") << QStringList{"flux", "--file", ZORVAN_TEST_DATA "/solar_radio_flux-2025-02-22.txt",
                                                "--time", "2025-02-20T10:00Z"}
                                 << "2025 Feb 20, 1296.00 MHz";
    // The fitted focus, about 480.7 mm, does not depend on the diameter asked for; f/D and the
    // depth do: 480.7/1100 = 0.437 and 1100²/(16·480.7) = 157.33 mm.
    QTest::newRow("fit --diameter") << QStringList{"fit", "--points", ZORVAN_TEST_DATA "/dish-profile-1200.csv",
                                                   "--diameter", "1100"}
                                    << "Диаметр 1100.00 mm, f/D 0.437, глубина 157.33 mm";
    QTest::newRow("noise --interval") << QStringList{
        "noise", "--file", ZORVAN_TEST_DATA "/../../examples/sun-noise.wav", "--interval",
        "1"} << "Запись 40.0 с, отсчётов 40 по 1.00 с";
    QTest::newRow("noise --band") << QStringList{"noise", "--file", ZORVAN_TEST_DATA "/../../examples/sun-noise.wav",
                                                 "--band", "300-1700"}
                                  << "Уровень -26.77 db";
    QTest::newRow("noise --cold and --sun")
        << QStringList{"noise", "--file", ZORVAN_TEST_DATA "/../../examples/sun-noise.wav", "--cold", "5-15",
                       "--sun", "25-35"}
        << "Холод -25.20 db";
    QTest::newRow("noise --steps") << QStringList{"noise", "--file", ZORVAN_TEST_DATA "/../../examples/sun-noise.wav",
                                                  "--steps"}
                                   << "Холод -29.94 db";
    // A drift recording is read as one rise and fall while the sun crosses a fixed beam, and the
    // peak is placed in seconds from the recording's start.
    QTest::newRow("noise --drift") << QStringList{"noise", "--file", ZORVAN_TEST_DATA "/../../examples/drift.wav",
                                                  "--drift"}
                                   << "Пик 9.94 db в 359.8 с";
    // The start time and the place turn seconds of drift into degrees on the sky; with those
    // known, the sun's own width is taken out of the measured beam. The last row of the table
    // takes out 0.60° instead of 0.50° and is left with the narrower 0.56°.
    QTest::newRow("noise --locator") << QStringList{
        "noise",     "--file",  ZORVAN_TEST_DATA "/../../examples/drift.wav",
        "--drift",   "--start", "2025-06-21T10:55:00Z",
        "--locator", "JO65"} << "Уг.3дБ 0.61 гр (диск Солнца 0.50 гр вычтен)";
    // The error is where the sun stood at the peak less where the dish was said to point. About
    // 360 s after 10:55:00 the sun is near azimuth 176.2, and 176.18 - 170 = +6.18.
    QTest::newRow("noise --aim-az") << QStringList{"noise",     "--file",  ZORVAN_TEST_DATA "/../../examples/drift.wav",
                                                   "--drift",   "--start", "2025-06-21T10:55:00Z",
                                                   "--locator", "JO65",    "--aim-az",
                                                   "170"}
                                    << "Ошибка AZ +6.18 гр";
    QTest::newRow("noise --sun-size") << QStringList{
        "noise",     "--file",  ZORVAN_TEST_DATA "/../../examples/drift.wav",
        "--drift",   "--start", "2025-06-21T10:55:00Z",
        "--locator", "JO65",    "--sun-size",
        "0.6"} << "Уг.3дБ 0.56 гр (диск Солнца 0.60 гр вычтен)";
}

// The status is compared first, so that a row whose options are refused fails with its status and
// not with a missing line.
void TestCommandLine::everyOptionReachesItsField()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    const Run result = run(arguments);
    QCOMPARE(result.status, kExitSuccess);
    // The reports end their lines with \n and the CSV with \r\n. Splitting at \n alone would leave
    // a \r on the CSV row "33.000,0.181" and the comparison of whole lines would miss it.
    const QStringList lines = QString::fromStdString(result.out).split(QRegularExpression("\r?\n"));
    QVERIFY2(lines.contains(line), qPrintable(QString::fromStdString(result.out)));
}

// A row fixes the three things a script sees of a run: the status, how many lines stdout got and
// the exact text of stderr. A refused run must leave stdout empty, hence the 0 beside the failing
// statuses.
void TestCommandLine::statuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    // kExitSuccess goes with a printed report, even where stderr warns of its inputs; kExitMessage
    // with a field that a check turned down; kExitError with a text that is no number, an
    // arithmetic fault or a file that cannot be read; kExitUsage with options that do not fit
    // together.
    QTest::addColumn<int>("status");
    // Counted as line feeds, so a last line without one would not be counted.
    QTest::addColumn<int>("reportLines");
    QTest::addColumn<QString>("err");

    QTest::newRow("start values") << QStringList{"design"} << kExitSuccess << 44 << "";
    QTest::newRow("check message") << QStringList{"design", "--freq", ""} << kExitMessage << 0
                                   << "周波数を入れて下さい\n";
    QTest::newRow("step bound") << QStringList{"design", "--step=-5"} << kExitMessage << 0 << "ステップが負の値です\n";
    // A decimal comma is no number here. The conversion's own message says what was typed but not
    // where, so a second line names the option; with several numeric options on one command that
    // line is what tells them apart.
    QTest::newRow("conversion error") << QStringList{"design", "--diameter", "1,5"} << kExitError << 0
                                      << "'1,5' は浮動小数点数ではありません.\nzorvan-calc: --diameter の値です\n";
    // 1e400 has the form of a number but lies past the largest double, about 1.8e308, so it ends
    // as an overflow and not as a conversion error.
    QTest::newRow("fault") << QStringList{"design", "--freq", "1e400"} << kExitError << 0
                           << "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.\n";
    // A logarithm or root of a negative number is reported and the page is still printed in full,
    // 44 lines. The order on stderr is part of the check: the functions' notices first, then the
    // warning about the efficiency itself.
    QTest::newRow("math errors go on")
        << QStringList{"design", "--efficiency", "-55"} << kExitSuccess << 44
        << "log10: DOMAIN error\nsqrt: DOMAIN error\nzorvan-calc: 開口効率 -55 % はありえない値です: "
           "0 % より大きく 100 % までです\n";
    QTest::newRow("no dish has a negative frequency: warned, computed")
        << QStringList{"design", "--freq", "-1296"} << kExitSuccess << 44
        << "zorvan-calc: 周波数 -1296 MHz はありえない値です: 0 より大きく 1 THz までです\n";
    // A 1 and 119 zeros still fits in a double, so it is computed with. The warning must repeat
    // the figure digit by digit, neither shortened nor turned into an exponent.
    QTest::newRow("nor a 120-digit one") << QStringList{"design", "--freq", "1" + QString(119, '0')} << kExitSuccess
                                         << 44
                                         << "zorvan-calc: 周波数 1" + QString(119, '0')
                                                + " MHz はありえない値です: 0 より大きく 1 THz までです\n";
    QTest::newRow("nor an efficiency over 100 %")
        << QStringList{"design", "--efficiency", "120"} << kExitSuccess << 44
        << "zorvan-calc: 開口効率 120 % はありえない値です: 0 % より大きく 100 % までです\n";
    QTest::newRow("existing: a negative depth")
        << QStringList{"existing", "--diameter", "3000", "--depth", "-400"} << kExitSuccess << 4
        << "zorvan-calc: 深さ -400 mm はありえない値です: 0 より大きい値です\n";
    // The same flux meets two rules. On the page it is warned of, with the program's name before
    // the warning, and the nine lines are printed; with --log, as in the next row, it is refused
    // without that name and with nothing printed.
    QTest::newRow("gt: a negative flux is warned of on the page")
        << QStringList{"gt", "--flux=-130", "--time", "2025-02-16T10:00Z"} << kExitSuccess << 9
        << "zorvan-calc: ソーラーフラックス -130 sfu はありえない値です: 太陽の電波フラックスは正の値です\n";
    QTest::newRow("gt: and refused by the log")
        << QStringList{"gt", "--flux=-130", "--log"} << kExitMessage << 0
        << "ソーラーフラックス -130 sfu はありえない値です: 太陽の電波フラックスは正の値です\n";
    QTest::newRow("gt: a note without the log")
        << QStringList{"gt", "--note", "new LNA"} << kExitUsage << 0
        << "zorvan-calc: --note は --log と一緒に使います（zorvan-calc --help を参照）\n";
    QTest::newRow("gt: an efficiency without the noise figure")
        << QStringList{"gt", "--dish", "3000", "--efficiency", "60"} << kExitUsage << 0
        << "zorvan-calc: --efficiency は --nf と一緒に使います（zorvan-calc --help を参照）\n";
    // What the measure rows share: a receiver's address, a frequency and a place. No server is
    // started for them, so the refusals they expect have to come before a connection is tried.
    const QStringList measure{"measure", "--rtl-tcp", "127.0.0.1", "--freq", "1296", "--locator", "JO65"};
    QTest::newRow("measure: no receiver")
        << QStringList{"measure", "--freq", "1296", "--locator", "JO65"} << kExitUsage << 0
        << "zorvan-calc: --rtl-tcp で SDR のサーバーか、--audio でサウンドカードを指定してください（zorvan-calc --help "
           "を参照）\n";
    QTest::newRow("measure: a scan of no width")
        << measure + QStringList{"--scan"} << kExitUsage << 0
        << "zorvan-calc: --scan には走査の幅を決める --dish か --beamwidth が要ります（zorvan-calc --help を参照）\n";
    QTest::newRow("measure: no cycles") << measure + QStringList{"--cycles", "0"} << kExitMessage << 0
                                        << "周回の数は 1 から 1000 までの整数を入れてください\n";
    // The cycles are a count, so 2.5 is turned down and not rounded, with the same message as 0.
    QTest::newRow("measure: a part of a cycle") << measure + QStringList{"--cycles", "2.5"} << kExitMessage << 0
                                                << "周回の数は 1 から 1000 までの整数を入れてください\n";
    QTest::newRow("measure: a dwell of nothing") << measure + QStringList{"--dwell", "0"} << kExitMessage << 0
                                                 << "測る秒数は 0 より大きく 3600 までの秒数を入れてください\n";
    // 124.8 has the form in which the flux window prints values, but this field takes whole sfu.
    // The gt command refuses the same text with one line more, which suggests 125.
    QTest::newRow("measure: the flux as the flux window prints it")
        << measure + QStringList{"--flux", "124.8"} << kExitMessage << 0 << "ソーラーフラックスにエラーがあります\n";
    QTest::newRow("log: a band of no number") << QStringList{"log", "--band", "23cm"} << kExitMessage << 0
                                              << "帯域は MHz で 0 より大きく 1000000 までの数にしてください\n";
    QTest::newRow("--version with more")
        << QStringList{"--version", "design"} << kExitUsage << 0
        << "zorvan-calc: '--version' のあとには何も付けません（zorvan-calc --help を参照）\n";
    QTest::newRow("--version after a command")
        << QStringList{"design", "--version"} << kExitUsage << 0
        << "zorvan-calc: 不明なオプションです: '--version'（zorvan-calc --help を参照）\n";
    // Unlike design, this command has no start values: run bare, it asks for the first figure it
    // lacks.
    QTest::newRow("existing: starts empty") << QStringList{"existing"} << kExitMessage << 0 << "直径を入れて下さい\n";
    QTest::newRow("existing") << QStringList{"existing", "--diameter", "3000", "--depth", "468.75"} << kExitSuccess << 4
                              << "";
    // The diameter is squared on the way to the focus, and 1e200 squared is past a double's range,
    // though 1e200 itself is not.
    QTest::newRow("existing: fault") << QStringList{"existing", "--diameter", "1e200", "--depth", "1"} << kExitError
                                     << 0 << "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.\n";
    // The page from two voltages has nine lines; the one from a ratio already in decibels, in the
    // next row, has seven.
    QTest::newRow("gt volts") << QStringList{"gt", "--time", "2025-02-16T10:00Z"} << kExitSuccess << 9 << "";
    QTest::newRow("gt decibels") << QStringList{"gt",     "--sun-db",         "4.14", "--flux", "100",
                                                "--time", "2025-02-16T10:00Z"}
                                 << kExitSuccess << 7 << "";
    QTest::newRow("gt: own message for a bad flux")
        << QStringList{"gt", "--flux", "3000000000"} << kExitMessage << 0 << "ソーラーフラックスにエラーがあります\n";
    QTest::newRow("gt: a flux as the flux window prints it")
        << QStringList{"gt", "--flux", "124.8"} << kExitMessage << 0
        << "ソーラーフラックスにエラーがあります\nzorvan-calc: ソーラーフラックスは sfu の整数で入れてください（124.8 なら 125）\n";
    QTest::newRow("gt: a bad sun size") << QStringList{"gt", "--dish", "3000", "--sun-size", "-1"} << kExitMessage << 0
                                        << "太陽の大きさは度で 5 以下の正の数を入れてください（例: 0.5）\n";
    // The cold sky's voltage is a divisor, so zero there is a fault that stops the page. Zero for
    // the sun, two rows on, makes the ratio 0: log10 reports a singularity and the page is still
    // printed.
    QTest::newRow("gt: zero cold sky is a fault")
        << QStringList{"gt", "--cold", "0"} << kExitError << 0 << "0 による浮動小数点数除算.\n";
    QTest::newRow("gt: zero sun voltage")
        << QStringList{"gt", "--sun", "0", "--time", "2025-02-16T10:00Z"} << kExitSuccess << 9 << "log10: SING error\n";
    // The nine lines of the page and four more that the place and the dish add.
    QTest::newRow("gt with a station and a dish")
        << QStringList{"gt", "--locator", "KP20le", "--time", "2025-02-16T10:00Z", "--dish", "3000", "--freq", "10368"}
        << kExitSuccess << 13 << "";
    QTest::newRow("gt: a bad locator")
        << QStringList{"gt", "--locator", "KP2"} << kExitMessage << 0
        << "ロケーターが正しくありません（JO65、KP20le、FN31pr54 のように 4、6、8、10 文字で）\n";
    QTest::newRow("gt: a bad dish")
        << QStringList{"gt", "--dish", "-3000"} << kExitMessage << 0
        << "パラボラの直径は mm で 0 より大きく 1000000 までの数を入れてください（例: 3000）\n";
    QTest::newRow("gt: a dish past its bound")
        << QStringList{"gt", "--dish", "2e6"} << kExitMessage << 0
        << "パラボラの直径は mm で 0 より大きく 1000000 までの数を入れてください（例: 3000）\n";
    QTest::newRow("gt: a bad time")
        << QStringList{"gt", "--time", "2025-02-16 10:00"} << kExitMessage << 0
        << "時刻は 2025-02-16T10:00Z のように UTC で、1900 年から 2199 年までの時刻を入れてください\n";
    // A reading is given either as two voltages or as one figure in decibels. Both forms at once
    // are refused, even when one of the two voltages is left out, for there is no rule by which
    // one would win.
    QTest::newRow("gt: volts and decibels together")
        << QStringList{"gt", "--cold", "1", "--sun-db", "3"} << kExitUsage << 0
        << "zorvan-calc: '--sun-db' と '--cold' は一緒に使えません（zorvan-calc --help を参照）\n";
    QTest::newRow("design as CSV") << QStringList{"design", "--format", "csv"} << kExitSuccess << 32 << "";
    QTest::newRow("CSV checks the fields")
        << QStringList{"design", "--format=csv", "--step", "-1"} << kExitMessage << 0 << "ステップが負の値です\n";
    QTest::newRow("unknown format") << QStringList{"design", "--format", "xml"} << kExitUsage << 0
                                    << "zorvan-calc: --format は report か csv です（zorvan-calc --help を参照）\n";
    QTest::newRow("template without --out")
        << QStringList{"template"} << kExitUsage << 0
        << "zorvan-calc: --out でファイルを指定してください（zorvan-calc --help を参照）\n";
    QTest::newRow("template to a text file")
        << QStringList{"template", "--out", "rib.txt"} << kExitUsage << 0
        << "zorvan-calc: --out のファイルは .pdf か .svg で終わる名前にしてください（zorvan-calc --help を参照）\n";
    // The name has no folder. Were the paper accepted, rib.pdf would be written into the folder
    // the tests run in.
    QTest::newRow("template on A3") << QStringList{"template", "--paper", "a3", "--out", "rib.pdf"} << kExitUsage << 0
                                    << "zorvan-calc: --paper は a4 か letter です（zorvan-calc --help を参照）\n";
    QTest::newRow("template checks the fields")
        << QStringList{"template", "--diameter", "", "--out", "rib.pdf"} << kExitMessage << 0 << "直径を入れて下さい\n";
    QTest::newRow("template of a negative dish")
        << QStringList{"template", "--diameter", "-3000", "--out", "rib.pdf"} << kExitMessage << 0
        << "リブの型紙は直径とf/D比が正の値のときだけ作れます\n";
    QTest::newRow("profile to a PDF")
        << QStringList{"profile", "--out", "dish.pdf"} << kExitUsage << 0
        << "zorvan-calc: --out のファイルは .png か .svg で終わる名前にしてください（zorvan-calc --help を参照）\n";
    QTest::newRow("profile conversion error")
        << QStringList{"profile", "--fd", "0,5", "--out", "dish.png"} << kExitError << 0
        << "'0,5' は浮動小数点数ではありません.\nzorvan-calc: --fd の値です\n";
    // The saved list used by most of the flux rows, so that they need no network and their figures
    // stay put.
    const QString list = QStringLiteral(ZORVAN_TEST_DATA "/solar_radio_flux-2025-02-22.txt");
    QTest::newRow("flux from a saved list") << QStringList{"flux", "--file", list} << kExitSuccess << 5 << "";
    QTest::newRow("flux of a day") << QStringList{"flux", "--file", list, "--day", "2025-02-17", "--freq", "10368"}
                                   << kExitSuccess << 4 << "";
    // Two different absences: the 22nd is in the list without values, while the day in the next
    // row is not in the list at all. The messages keep them apart, and both are status 2.
    QTest::newRow("flux of a day without values") << QStringList{"flux", "--file", list, "--day", "2025-02-22"}
                                                  << kExitMessage << 0 << "2025 Feb 22 の値は一覧にありません\n";
    QTest::newRow("flux of a day not listed") << QStringList{"flux", "--file", list, "--day", "2024-02-17"}
                                              << kExitMessage << 0 << "一覧に 2024-02-17 の日はありません\n";
    QTest::newRow("flux beyond 50 GHz") << QStringList{
        "flux", "--file", list, "--freq",
        "1e10"} << kExitMessage << 0 << "太陽電波フラックスは 100 MHz から 50 GHz までの周波数でしか求められません\n";
    QTest::newRow("flux from no file name")
        << QStringList{"flux", "--file", ""} << kExitError << 0 << "ファイル名がありません.\n";
    // A device such as /dev/zero has no end. What a path is gets looked at before it is read, and
    // the message names the kind that was found, here a device and in the next row a folder.
    QTest::newRow("flux from a device") << QStringList{"flux", "--file", "/dev/zero"} << kExitError << 0
                                        << "/dev/zero は普通のファイルではありません（デバイスです）.\n";
    QTest::newRow("flux from a folder") << QStringList{"flux", "--file", QStringLiteral(ZORVAN_TEST_DATA)} << kExitError
                                        << 0
                                        << QStringLiteral(ZORVAN_TEST_DATA
                                                          " は普通のファイルではありません（フォルダーです）.\n");
    QTest::newRow("flux frequency checked")
        << QStringList{"flux", "--file", list, "--freq", "0"} << kExitMessage << 0 << "周波数を入れてください\n";
    QTest::newRow("flux at a negative frequency") << QStringList{"flux", "--file", list, "--freq", "-1296"}
                                                  << kExitMessage << 0 << "周波数は正の値にしてください\n";
    QTest::newRow("flux from a missing file")
        << QStringList{"flux", "--file", "/nonexistent/7day_rad.txt"} << kExitError << 0
        << "/nonexistent/7day_rad.txt を読めません（No such file or directory）.\n";
    QTest::newRow("flux from no list") << QStringList{"flux", "--file",
                                                      QStringLiteral(ZORVAN_TEST_DATA "/design-start-values.txt")}
                                       << kExitMessage << 0 << "7日間の太陽電波フラックスの一覧ではありません\n";
    // Holds as long as no list has been kept in the cache folder: a copy left there by an earlier
    // download would answer this row, and the next but one row's message would change too.
    QTest::newRow("flux offline with nothing kept")
        << QStringList{"flux", "--offline"} << kExitError << 0 << "保存してある一覧がありません.\n";
    // An address that is neither http nor https is turned down by its scheme, so a local file
    // cannot be read by way of --url; the message goes on to say that there is no kept list to
    // fall back on.
    QTest::newRow("flux from a file address")
        << QStringList{"flux", "--url", "file:///etc/passwd"} << kExitError << 0
        << "一覧をダウンロードできませんでした: file:///etc/passwd はhttp か https のアドレスではありません。保存してある一覧もありません.\n";
    QTest::newRow("flux of an hour with no report within a day")
        << QStringList{"flux", "--file", list, "--time", "2025-03-10T12:00Z"} << kExitError << 0
        << "2025-03-10T12:00Z の前後 24 時間に、1296 MHz の値のある観測所がありません.\n";
    QTest::newRow("flux: --time and --day")
        << QStringList{"flux", "--file", list, "--time", "2025-02-17T06:00Z", "--day", "2025-02-17"} << kExitUsage << 0
        << "zorvan-calc: '--day' と '--time' は一緒に使えません（zorvan-calc --help を参照）\n";
    // The JSON feed is filtered as it is read: a value marked suspect and two incomplete reports
    // are left out, and stderr tells how many and, for the value, which. The result still counts
    // as a success.
    QTest::newRow("flux of the feed at an hour")
        << QStringList{"flux", "--file", QStringLiteral(ZORVAN_TEST_DATA "/solar-radio-flux-2025-02-22.json"), "--time",
                       "2025-02-17T06:00Z"}
        << kExitSuccess << 6
        << "zorvan-calc: 品質のよくない値を除きました: 1 個（Learmonth 2025-02-17 0500 UTC, 2695 MHz: suspect）\n"
           "zorvan-calc: 時刻、観測所、値のそろわない報告を除きました: 2 件\n";
    const QString points = QStringLiteral(ZORVAN_TEST_DATA "/dish-profile-1200.csv");
    QTest::newRow("fit") << QStringList{"fit", "--points", points} << kExitSuccess << 16 << "";
    QTest::newRow("fit: points that are no table")
        << QStringList{"fit", "--points", list} << kExitMessage << 0
        << "solar_radio_flux-2025-02-22.txt の最初の行は x_mm,depth_mm か x_mm,y_mm,z_mm の見出しにしてください\n";
    QTest::newRow("fit: no points")
        << QStringList{"fit"} << kExitUsage << 0
        << "zorvan-calc: --points で測った点のファイルを指定してください（zorvan-calc --help を参照）\n";
    QTest::newRow("feed") << QStringList{"feed", "--fd", "0.5", "--q", "4"} << kExitSuccess << 7 << "";
    // Two lines more than the plain feed row, one for the blockage and one for the surface.
    QTest::newRow("feed with its factors")
        << QStringList{"feed",       "--fd", "0.4",   "--bw10", "70",     "--diameter", "1200",
                       "--blockage", "100",  "--rms", "0.5",    "--freq", "10368"}
        << kExitSuccess << 9 << "";
    QTest::newRow("feed: no feed")
        << QStringList{"feed", "--fd", "0.5"} << kExitUsage << 0
        << "zorvan-calc: --q か --bw10 で一次放射器を指定してください（zorvan-calc --help を参照）\n";
    QTest::newRow("feed: a bad q")
        << QStringList{"feed", "--q", "-1"} << kExitMessage << 0
        << "q は 0.01 から 603.9 までの数にしてください（-10 dB ビーム幅で 180° 近くから 10° まで）\n";
    QTest::newRow("budget") << QStringList{"budget", "--freq", "435",    "--gain", "17.14",
                                           "--tsys", "142",    "--flux", "42"}
                            << kExitSuccess << 8 << "";
    QTest::newRow("budget: a bad figure")
        << QStringList{"budget", "--freq", "1296", "--diameter", "0", "--nf", "0.5", "--flux", "106"} << kExitMessage
        << 0 << "直径は mm で 0 より大きく 1000000 までの数にしてください\n";
    QTest::newRow("budget: no flux") << QStringList{"budget", "--freq", "1296", "--diameter", "3000", "--nf", "0.5"}
                                     << kExitUsage << 0
                                     << "zorvan-calc: --flux を入れてください（zorvan-calc --help を参照）\n";
    QTest::newRow("moon") << QStringList{"moon", "--locator", "JO65", "--time", "2025-01-12T20:00Z"} << kExitSuccess
                          << 5 << "";
    QTest::newRow("moon: no locator") << QStringList{"moon"} << kExitUsage << 0
                                      << "zorvan-calc: --locator を入れてください（zorvan-calc --help を参照）\n";
    QTest::newRow("moon: a bad time")
        << QStringList{"moon", "--locator", "JO65", "--time", "noon"} << kExitMessage << 0
        << "時刻は 2025-02-16T10:00Z か 2025-02-16T10:00:30Z のように UTC で、1900 年から 2199 年までの時刻を入れてください\n";
    QTest::newRow("offset") << QStringList{"offset", "--width", "460", "--height", "500", "--depth", "43"}
                            << kExitSuccess << 7 << "";
    // The heading and the depths along the long axis at 0, 100 and so on up to 500 mm: 1 + 6 = 7
    // lines. That the text report of the row before also has seven is chance.
    QTest::newRow("offset: its depth as CSV") << QStringList{"offset", "--width", "460", "--height", "500", "--depth",
                                                             "43",     "--step",  "100", "--format", "csv"}
                                              << kExitSuccess << 7 << "";
    QTest::newRow("offset: wider than high")
        << QStringList{"offset", "--width", "500", "--height", "460", "--depth", "43"} << kExitMessage << 0
        << "幅（短い軸）が高さ（長い軸）より大きくなっています: 縁の短い方を幅にしてください\n";
    QTest::newRow("offset: no depth") << QStringList{"offset", "--width", "460", "--height", "500"} << kExitUsage << 0
                                      << "zorvan-calc: --depth を入れてください（zorvan-calc --help を参照）\n";
    QTest::newRow("noise: a file that is no sound")
        << QStringList{"noise", "--file", QStringLiteral(ZORVAN_TEST_DATA "/design-start-values.txt")} << kExitMessage
        << 0 << "design-start-values.txt は読める音のファイル（WAV、FLAC など）ではありません\n";
    QTest::newRow("noise: no file")
        << QStringList{"noise", "--steps"} << kExitUsage << 0
        << "zorvan-calc: --file で録音のファイルを指定してください（zorvan-calc --help を参照）\n";
    QTest::newRow("yfactor") << QStringList{"yfactor", "--enr", "15", "--y", "10"} << kExitSuccess << 2 << "";
    // 2 dB is a ratio of 1.585, but the loads themselves differ by no more than 370/270 = 1.370.
    // The quotient would come out near -99 K, so the figures are refused instead of printed.
    QTest::newRow("yfactor: a Y above the sources'")
        << QStringList{"yfactor", "--hot", "370", "--cold", "270", "--y", "2"} << kExitMessage << 0
        << "この Y では受信機の雑音温度が負になります（Y が高温側と低温側の比より大きすぎます）\n";
    QTest::newRow("unknown option") << QStringList{"design", "--colour", "red"} << kExitUsage << 0
                                    << "zorvan-calc: 不明なオプションです: '--colour'（zorvan-calc --help を参照）\n";
    QTest::newRow("missing value") << QStringList{"design", "--fd"} << kExitUsage << 0
                                   << "zorvan-calc: オプション '--fd' に値がありません（zorvan-calc --help を参照）\n";
    QTest::newRow("stray argument") << QStringList{"design", "3000"} << kExitUsage << 0
                                    << "zorvan-calc: 余分な引数です: '3000'（zorvan-calc --help を参照）\n";
    QTest::newRow("unknown command") << QStringList{"build"} << kExitUsage << 0
                                     << "zorvan-calc: 不明なコマンドです: 'build'（zorvan-calc --help を参照）\n";
    QTest::newRow("no command") << QStringList{} << kExitUsage << 0
                                << "zorvan-calc: コマンドがありません（zorvan-calc --help を参照）\n";
}

// stderr is compared ahead of the count of lines, so that a failing row shows the message that was
// printed and not just that a number of lines is off.
void TestCommandLine::statuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(int, reportLines);
    QFETCH(QString, err);

    const Run result = run(arguments);
    QCOMPARE(result.status, status);
    QCOMPARE(QString::fromStdString(result.err), err);
    QCOMPARE(QString::fromStdString(result.out).count('\n'), reportLines);
}

// The fields take their texts as a user would type them into the window: how an option may be
// written, and that the text is carried over unaltered where the page repeats it.
void TestCommandLine::optionsAreFieldTexts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");

    QTest::newRow("separate value") << QStringList{"design", "--freq", "5760"} << "Частота 5760.00 MHz";
    QTest::newRow("joined value") << QStringList{"design", "--freq=10368"} << "Частота 10368.00 MHz";
    // The blanks reach the field as typed, and the conversion to a number passes over them.
    QTest::newRow("blanks kept") << QStringList{"design", "--freq", " 144 "} << "Частота 144.00 MHz";
    // A value that begins with a single dash is still the option's value; two dashes are what mark
    // an option.
    QTest::newRow("negative value") << QStringList{"design", "--freq", "-432"} << "Частота -432.00 MHz";
    QTest::newRow("last one counts") << QStringList{"design", "--freq", "1", "--freq", "2"} << "Частота 2.00 MHz";
    QTest::newRow("existing dish lines") << QStringList{"existing", "--diameter=3000", "--depth=468.75"} << "f/D 0.40";
    // The page repeats the text and not the number, so the zero at the end of 4.140 stays. The
    // frequency in the next row keeps its ".0" for the same reason.
    QTest::newRow("gt decibels page from --sun-db")
        << QStringList{"gt", "--sun-db", "4.140", "--freq", "1296.0"} << "Шум Солнца = 4.140 db ";
    QTest::newRow("gt frequency as typed") << QStringList{"gt", "--freq", "1296.0"} << "Частота= 1296.0 MHz";
    QTest::newRow("flux lines") << QStringList{
        "flux", "--file", QStringLiteral(ZORVAN_TEST_DATA "/solar_radio_flux-2025-02-22.txt"), "--day",
        "2025-02-16"} << "Learmonth, 0500 UTC: 125.8 (610–1415 MHz)";
    // The report nearest in time is that of 05:00, one hour before the hour asked for, which gives
    // the minus sign in -1.0.
    QTest::newRow("flux nearest in time")
        << QStringList{"flux", "--file", QStringLiteral(ZORVAN_TEST_DATA "/solar_radio_flux-2025-02-22.txt"), "--time",
                       "2025-02-17T06:00Z"}
        << "Ближайший: Learmonth, -1.0 ч: 125.1";
    // The spread is given twice over: 6.7 % is 10·log10(1.067) = 0.28 db, the form in which it
    // enters a figure of G/T.
    QTest::newRow("flux spread") << QStringList{
        "flux", "--file", QStringLiteral(ZORVAN_TEST_DATA "/solar_radio_flux-2025-02-22.txt"), "--time",
        "2025-02-17T06:00Z"} << "Разброс 6.7 % (0.28 db), станций 4";
    QTest::newRow("flux: the measurement's day")
        << QStringList{"flux", "--file", QStringLiteral(ZORVAN_TEST_DATA "/solar_radio_flux-2025-02-22.txt"), "--time",
                       "2025-02-17T06:00Z"}
        << "2025 Feb 17, 1296.00 MHz";
    // 24048 MHz lies above the highest pair of frequencies reported, 8800 to 15400 MHz. The value
    // is carried on from that pair and marked as an estimate.
    QTest::newRow("flux estimate") << QStringList{
        "flux", "--file", QStringLiteral(ZORVAN_TEST_DATA "/solar_radio_flux-2025-02-22.txt"), "--freq",
        "24048"} << "Palehua, 2300 UTC: 949.9 (8800–15400 MHz) оценка";
    QTest::newRow("gt: the sun's place") << QStringList{"gt", "--locator", "KP20le", "--time", "2025-02-16T10:00Z"}
                                         << "EL= 17.4  AZ= 171.3";
    QTest::newRow("gt: the time") << QStringList{"gt", "--time", "2025-02-16T05:00Z"}
                                  << "Измерение: дата и время 2025-02-16 @ 05:00 UTC";
    QTest::newRow("gt: the corrected G/T")
        << QStringList{"gt", "--dish", "3000", "--freq", "10368", "--time", "2025-02-16T10:00Z"}
        << "G/T с поправкой = 17.85  db/k";
    QTest::newRow("feed: the best f/D") << QStringList{"feed", "--fd", "0.5", "--q", "4"} << "Лучшее f/D 0.498";
    QTest::newRow("help") << QStringList{"design", "--help"} << "使い方: zorvan-calc コマンド [--オプション 値]...";
    QTest::newRow("a flux on the page: the warning goes to standard error")
        << QStringList{"gt", "--flux=-130"} << "Solar FLUX= -130 ";
    QTest::newRow("version") << QStringList{"--version"} << "zorvan-calc " ZORVAN_VERSION;
}

// Split at \n alone, which suffices here since these rows print reports and no CSV.
void TestCommandLine::optionsAreFieldTexts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);

    const Run result = run(arguments);
    QCOMPARE(result.status, kExitSuccess);
    const QStringList lines = QString::fromStdString(result.out).split('\n');
    QVERIFY2(lines.contains(line), qPrintable(lines.join('|')));
}

// Wanted texts must stand as whole lines; unwanted ones must not turn up even as part of a line. A
// change in a synopsis, even in its blanks, therefore has to be made here as well.
void TestCommandLine::helpOfOneCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("contains");
    QTest::addColumn<QStringList>("lacks");
    QTest::newRow("gt's own")
        << QStringList{"gt", "--help"}
        << QStringList{"zorvan-calc gt --readings ファイル.csv [--flux 値] [--freq 値] [--locator LOC "
                       "[--cold-az 度 --cold-el 度]] [--dish MM [--sun-size 度] [--nf DB [--loss DB] "
                       "[--efficiency %]]] [--time 時刻] [--log [--note メモ]]",
                       "  --readings  一連の読み取りの CSV（見出し sun_v,cold_v か sun_db、time_utc と "
                       "sun_db_measured も可、どの順でも）"}
        << QStringList{"zorvan-calc design [--freq 値]", "  --version  版を表示します"};
    // The synopsis of a command is one line however long it is, though it is written here in two
    // pieces that the compiler joins.
    QTest::newRow("design's synopsis names --format")
        << QStringList{"design", "--help"}
        << QStringList{"zorvan-calc design [--freq 値] [--diameter 値] [--efficiency 値] [--fd 値] [--step 値] "
                       "[--format report|csv]"}
        << QStringList();
    QTest::newRow("a required option has no start text")
        << QStringList{"fit", "--help"}
        << QStringList{"  --points  測った点の CSV（見出し x_mm,depth_mm か x_mm,y_mm,z_mm、どの順でも）"}
        << QStringList();
    QTest::newRow("every command, and where the files live")
        << QStringList{"--help"}
        << QStringList{"zorvan-calc design [--freq 値] [--diameter 値] [--efficiency 値] [--fd 値] [--step 値] "
                       "[--format report|csv]",
                       "ファイル: 設定は $XDG_CONFIG_HOME/zorvan/Quenlo.ini（XDG_CONFIG_HOME がなければ ~/.config/zorvan/）、"
                       "測定記録は $XDG_DATA_HOME/zorvan/measurements.sqlite（XDG_DATA_HOME がなければ "
                       "~/.local/share/zorvan/）、ダウンロードしたソーラーフラックスの写しは $XDG_CACHE_HOME/zorvan/"
                       "（XDG_CACHE_HOME がなければ ~/.cache/zorvan/）",
                       "終了コード: 0 成功、1 変換エラー、浮動小数点数の例外、ファイルやダウンロードや出力の失敗、"
                       "2 入力チェックのメッセージ、64 使い方の誤り、130 Ctrl+C で止めました（ローテーターは止めてから）",
                       "  --version  版を表示します"}
        << QStringList();
}

void TestCommandLine::helpOfOneCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, contains);
    QFETCH(QStringList, lacks);
    const Run result = run(arguments);
    QCOMPARE(result.status, kExitSuccess);
    const QStringList lines = QString::fromStdString(result.out).split('\n');
    for (const QString &line : contains)
        QVERIFY2(lines.contains(line), qPrintable(line));
    // filter() picks the lines that contain the text, so half of an unwanted line is already
    // enough to fail.
    for (const QString &line : lacks)
        QVERIFY2(lines.filter(line).isEmpty(), qPrintable(line));
    // Run for each row: where --points is described there must be no note of an empty start value,
    // since the option has to be given and starts from nothing.
    QVERIFY(lines.filter("（初期値 \"\"）").filter("--points").isEmpty());
}

// The built program itself, with its own main and real streams. Its stdout is compared byte for
// byte with the kept file, so a change to the start values or to the layout of the design report
// means a new file as well.
void TestCommandLine::programPrintsStartValues()
{
    QProcess program;
    program.start(QStringLiteral(ZORVAN_CALC), {"design"});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.readAllStandardError(), QByteArray());
    QFile expected(QStringLiteral(ZORVAN_TEST_DATA "/design-start-values.txt"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(program.readAllStandardOutput(), expected.readAll());
}

// A PNG needs fonts and painting but no screen. With the variables that lead to one taken away,
// the program has to pick a way of drawing without a display by itself; the empty stderr shows
// that it did so without a complaint from Qt.
void TestCommandLine::programDrawsWithoutADisplay()
{
    QTemporaryDir dir;
    QProcess program;
    // Starts from the whole environment and takes names out of it, so that the paths which the
    // loader and Qt may need here are kept.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Nor a runtime folder, as in a cron job or over ssh: Qt's complaints are not the user's.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZORVAN_CALC), {"profile", "--out", dir.filePath("dish.png")});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.readAllStandardError(), QByteArray());
    QCOMPARE(QImage(dir.filePath("dish.png")).size(), QSize(960, 640));
}

// The first bytes of a file tell its format whatever its name says, so these rows catch a PDF
// written under the name of an SVG and the like.
void TestCommandLine::builderFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("starts");

    // The ending is in capitals on purpose: .PDF has to choose the PDF writer just as .pdf does.
    QTest::newRow("template PDF") << QStringList{"template", "--diameter", "1200", "--fd", "0.4"} << "rib.PDF"
                                  << QByteArray("%PDF");
    QTest::newRow("template SVG on Letter paper")
        << QStringList{"template", "--paper", "letter"} << "rib.svg" << QByteArray("<?xml");
    // The escape ends at the P, which is no hexadecimal digit, so the bytes are 0x89, P, N, G: the
    // start of a PNG signature.
    QTest::newRow("profile PNG") << QStringList{"profile"} << "dish.png" << QByteArray("\x89PNG");
    QTest::newRow("profile SVG") << QStringList{"profile", "--fd", "0.3"} << "dish.svg" << QByteArray("<?xml");
}

void TestCommandLine::builderFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(QByteArray, starts);

    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    const Run written = run(arguments + QStringList{"--out", path});
    QCOMPARE(written.status, kExitSuccess);
    // The drawing goes to the file and nothing to stdout, which would otherwise get into a
    // script's output.
    QCOMPARE(written.out, std::string());
    QFile output(path);
    QVERIFY(output.open(QIODevice::ReadOnly));
    QVERIFY(output.readAll().startsWith(starts));

    // Into a folder that does not exist: the path and the system's reason, exit status 1.
    const Run failed = run(arguments + QStringList{"--out", dir.filePath("no/" + file)});
    // Comes after the good run with the same arguments, so the missing folder is the one thing
    // that can have made it fail.
    QCOMPARE(failed.status, kExitError);
    QVERIFY2(QString::fromStdString(failed.err).startsWith(dir.filePath("no/" + file) + " に書き込めません（"),
             failed.err.c_str());
}

// Opening a FIFO to read waits until someone opens it to write, and here nobody does. Were the
// path opened before its kind is looked at, run() would not return and the whole test program
// would hang.
void TestCommandLine::fluxFromAPipeIsRefusedAtOnce()
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("7day_rad.txt");
    QVERIFY(::mkfifo(pipe.toLocal8Bit().constData(), 0600) == 0);
    QElapsedTimer clock;
    clock.start();
    const Run result = run({"flux", "--file", pipe});
    // One second is far more than a refusal takes; the limit separates refusing at once from
    // waiting with a timeout.
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(result.status, kExitError);
    QCOMPARE(QString::fromStdString(result.err), pipe + " は普通のファイルではありません（FIFO です）.\n");
    // A plain file must not have taken the pipe's place while the command looked at it.
    QVERIFY(QFileInfo(pipe).isFile() == false);
}

// The output's path is a link whose end is a FIFO. Writing through it would block or feed whoever
// reads there, and putting a new file in its place would destroy the link, so the command refuses,
// and the link with its pipe must still be there afterwards.
void TestCommandLine::outThroughALinkToAPipe()
{
    QTemporaryDir dir;
    const QString out = dir.filePath("rib.svg");
    FileTargets::make("link to FIFO", out, {});
    const Run result = run({"template", "--out", out});
    QCOMPARE(result.status, kExitError);
    QCOMPARE(QString::fromStdString(result.err), out + " に書き込めません（普通のファイルではありません）.\n");
    QCOMPARE(FileTargets::kindAt(out), QString("link to FIFO"));
}

// One row for each kind of text that goes to stdout, the help among them, since a failed write has
// to be noticed whichever of them printed it.
void TestCommandLine::unwritableOutputFails_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("a report") << QStringList{"design"};
    QTest::newRow("CSV") << QStringList{"design", "--format", "csv"};
    QTest::newRow("help") << QStringList{"--help"};
    QTest::newRow("flux") << QStringList{"flux", "--file",
                                         QStringLiteral(ZORVAN_TEST_DATA "/solar_radio_flux-2025-02-22.txt")};
}

void TestCommandLine::unwritableOutputFails()
{
    QFETCH(QStringList, arguments);
    // The kernel's /dev/full answers a write with "no space left", which makes it a full disk at
    // no cost. Some containers and chroots lack it, and then there is nothing to test with.
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
        QSKIP("no /dev/full here (a chroot without its devices): no full disk to write to");
    QProcess program;
    // A stream holds back small outputs in its buffer, so the error may not appear until the
    // flush. The program has to check after that, or it would end with status 0 and an empty
    // report.
    program.setStandardOutputFile(QStringLiteral("/dev/full"));
    program.start(QStringLiteral(ZORVAN_CALC), arguments);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), kExitError);
    QVERIFY(program.readAllStandardError().contains("標準出力に書き込めません."));
}

void TestCommandLine::fullDiskKeepsEveryOutput_data()
{
    // The file each writes, in a folder of its own: "OUT" in the arguments stands for its path.
    QTest::addColumn<QStringList>("arguments");
    // The ending chooses the format of the drawing, so the same arguments appear once for each
    // ending.
    QTest::addColumn<QString>("file");
    const QString points = QStringLiteral(ZORVAN_TEST_DATA "/dish-profile-1200.csv");
    QTest::newRow("template PDF") << QStringList{"template", "--out", "OUT"} << "rib.pdf";
    QTest::newRow("template SVG") << QStringList{"template", "--out", "OUT"} << "rib.svg";
    QTest::newRow("profile PNG") << QStringList{"profile", "--out", "OUT"} << "profile.png";
    QTest::newRow("profile SVG") << QStringList{"profile", "--out", "OUT"} << "profile.svg";
    QTest::newRow("fit PNG") << QStringList{"fit", "--points", points, "--out", "OUT"} << "fit.png";
    QTest::newRow("fit SVG") << QStringList{"fit", "--points", points, "--out", "OUT"} << "fit.svg";
    QTest::newRow("noise readings")
        << QStringList{"noise",   "--file",         QStringLiteral(ZORVAN_TEST_DATA "/../../examples/sun-noise.wav"),
                       "--steps", "--readings-out", "OUT"}
        << "readings.csv";
}

// The user's earlier file must outlive a failed write. A program that emptied the file before it
// wrote would leave nothing of it on a full disk; this one has to finish the new content first and
// take the old file's place afterwards.
void TestCommandLine::fullDiskKeepsEveryOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    if (!mountNamespaceHere())
        QSKIP("no mount namespace here (unshare -rm, mount -t tmpfs): no full disk can be made");
    // A small tmpfs in a mount namespace of its own, the user's file on it, then filled up.
    QTemporaryDir mount;
    const QString out = mount.filePath(file);
    // Anchored at both ends, so that an argument is replaced when it is OUT as a whole, and not
    // "--readings-out" or a path that contains the letters.
    arguments.replaceInStrings(QRegularExpression("^OUT$"), out);
    // sh -c gives the program as $0, the mount point as $1 and the output's path as $2, and after
    // "shift 2" the program's own arguments are left in $@. The file is written before the filler,
    // or there would be no room for it. cat is meant to fail when the disk is full, hence "||
    // true" under "set -e"; "set +e" then lets the script live on to print the program's status.
    const QString script = QStringLiteral("set -e; mount -t tmpfs -o size=1m tmpfs \"$1\"; printf mine > \"$2\"; "
                                          "cat /dev/zero > \"$1/filler\" 2>/dev/null || true; out=\"$2\"; shift 2; "
                                          "set +e; \"$0\" \"$@\"; echo \"status $?\"; printf 'kept '; cat \"$out\"");
    QProcess program;
    // -r makes the user root within a namespace of its own and -m gives it its own mounts, so no
    // real privileges are needed and the tmpfs is gone once the shell ends. Outside, the folder
    // stays empty.
    program.start("unshare",
                  QStringList{"-rm", "sh", "-c", script, QStringLiteral(ZORVAN_CALC), mount.path(), out} + arguments);
    QVERIFY(program.waitForFinished(60000));
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(printed.contains("status 1"), qPrintable(printed + err));
    // The script prints "kept " and then the file, and neither ends in a line feed, so the output
    // has to finish with exactly the four letters written at the start.
    QVERIFY2(printed.endsWith("kept mine"), qPrintable(printed + err));
    QVERIFY2(err.contains(out + " に書き込めません（No space left on device）"), qPrintable(err));
}

// The readings carry their own times, and these rows tell which time a series is filed under: the
// mean of its readings, ahead of --time, and no time at all when one cannot be read or they lie
// too far apart.
void TestCommandLine::seriesDatedByItsReadings_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    // Five minutes apart, so their mean is 10:05, the time of the middle reading. The checks below
    // rest on that.
    const QByteArray morning = "time_utc,sun_db\n2025-02-16T10:00Z,9.1\n2025-02-16T10:05Z,9.3\n2025-02-16T10:10Z,9.2\n";
    QTest::newRow("times of their own") << morning << QStringList() << kExitSuccess << "";
    QTest::newRow("--time gives way") << morning << QStringList{"--time", "2026-12-22T16:00Z"} << kExitSuccess
                                      << "zorvan-calc: 読み取りの time_utc の時刻で記録するので、--time は使いません\n";
    QTest::newRow("a time that is none")
        << QByteArray("time_utc,sun_db\n2025-02-16T10:00Z,9.1\nbanana,9.3\n") << QStringList() << kExitMessage
        << "r.csv の 3 行目、1 列目（time_utc）の時刻 'banana' が読めません（2025-02-16T10:00Z か 2025-02-16T10:00:30Z のように UTC で、1900 年から 2199 年まで）\n";
    // 48 hours lie between these two readings against a limit of 12. Their mean would be a moment
    // at which nobody measured, with a sun's place that fits neither.
    QTest::newRow("two days in one figure")
        << QByteArray("time_utc,sun_db\n2025-02-16T10:00Z,9.1\n2025-02-18T10:00Z,9.3\n") << QStringList()
        << kExitMessage
        << "読み取りの時刻が 12 時間より離れています（2025-02-16T10:00Z から 2025-02-18T10:00Z）: "
           "一つの測定の読み取りだけをまとめてください\n";
}

void TestCommandLine::seriesDatedByItsReadings()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, err);
    QTemporaryDir dir;
    // A data folder of its own for each row, so the log starts empty and holds one record
    // afterwards. Without it the records would go to wherever the log lives otherwise. It stays
    // set after the test, and the other tests that log set theirs first.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
    QFile file(dir.filePath("r.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();
    const Run result = run(
        QStringList{"gt", "--readings", file.fileName(), "--freq", "10368", "--locator", "JO65", "--log"} + options);
    QCOMPARE(QString::fromStdString(result.err), err);
    QCOMPARE(result.status, status);
    // A refused series has no page to look at; for those rows the message and the status are the
    // whole result.
    if (status != kExitSuccess)
        return;
    // Dated by the readings' mean, the sun where it stood then (its evening place of today
    // would be low and warned of), and kept so in the log.
    const GeoPosition where = *locatorCentre("JO65");
    // Worked out here with the same function for the mean time, so the report is compared with the
    // sun at 10:05 and not with a number that would have to be kept up to date.
    const SkyPosition sun = sunPosition(where, *readUtcTime("2025-02-16T10:05Z"));
    const QStringList lines = QString::fromStdString(result.out).split('\n');
    QCOMPARE(lines[0], "Измерение: дата и время 2025-02-16 @ 10:05 UTC");
    QCOMPARE(lines[1], QString::fromStdString("EL= " + fixedDecimals(sun.elevation, 1)
                                              + "  AZ= " + fixedDecimals(sun.azimuth, 1)));
    QVERIFY(lines.filter("10°").isEmpty());
    // Read back through the log's own class and path, the way another command would see the
    // record, not from the output of gt.
    const std::vector<LogRecord> logged = MeasurementLog(measurementLogPath(), MeasurementLog::Access::Read).records();
    QCOMPARE(int(logged.size()), 1);
    QCOMPARE(logged[0].timeUtc, std::string("2025-02-16T10:05Z"));
    // The log keeps the full figure and not the one decimal that the page shows, hence the close
    // tolerance.
    QVERIFY(std::abs(*logged[0].sunElevation - sun.elevation) < 1e-9);
    // The readings stay in the file's order, each with its own time next to the mean of the
    // record: index 2 is the third, 10:10.
    QCOMPARE(logged[0].readings[2].time, std::string("2025-02-16T10:10Z"));
}

// A note is free text that is later printed by the log command. Saved as typed, it is made
// harmless at the one place where a terminal would act on it, so files and pipes still get the
// original.
void TestCommandLine::aNoteReachesNoTerminalAsItIs()
{
    // A note that would set the terminal's title, clear its screen and send a C1 CSI.
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
    // The literal is cut before "1m" because a hexadecimal escape takes as many digits as follow
    // it: \x9b1 would be read as one number too large for a char. The bytes C2 9B are U+009B in
    // UTF-8, a single character that terminals may take for ESC [.
    const QString note = QString::fromUtf8("\x1b]0;owned\x07\x1b[2J\xc2\x9b"
                                           "1mновый");
    QCOMPARE(run({"gt", "--time", "2025-02-16T10:00Z", "--log", "--note", note}).status, kExitSuccess);
    const Run listed = run({"log"}, true);
    QCOMPARE(listed.status, kExitSuccess);
    // Control characters are shown in caret notation: ESC as ^[, BEL as ^G, and U+009B as M-^[.
    // The letters of новый come through unchanged, so bytes above 127 are not all treated as
    // controls.
    QVERIFY2(listed.out.find("^[]0;owned^G^[[2JM-^[1mновый") != std::string::npos, listed.out.c_str());
    QVERIFY(listed.out.find('\x1b') == std::string::npos && listed.out.find('\x07') == std::string::npos);
    // Not to a terminal, and as CSV anywhere, the note is as it was saved.
    QVERIFY(run({"log"}).out.find(str(note)) != std::string::npos);
    QVERIFY(run({"log", "--format", "csv"}, true).out.find(str(note)) != std::string::npos);
}

// Settings that are there but cannot be read must not be passed over in silence, or the user would
// wonder why the address set in them has no effect.
void TestCommandLine::anUnreadableSettingsFileIsSaid()
{
    QTemporaryDir dir;
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", dir.filePath("cache").toLocal8Bit());
    // Makes a folder with the settings file's name. A file without read permission would not do,
    // as root can read it all the same.
    QVERIFY(QDir(dir.path()).mkpath("zorvan/Quenlo.ini"));
    const Run result = run({"flux", "--offline"});
    // Put back before the check and not after it: QVERIFY2 leaves the function when it fails, and
    // the later tests would then run with a settings folder that has been removed.
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_CACHE_HOME", cache);
    QVERIFY2(result.err.find("zorvan-calc: 設定ファイル Quenlo.ini を読めません（フォルダーです）。"
                             "太陽電波フラックスは既定のアドレスから読みます\n")
                 != std::string::npos,
             result.err.c_str());
}

void TestCommandLine::everyFigureIsANumber_data()
{
    // Each command with options that make it answer; every option in turn is then given each
    // of the values a field can hold at its edges.
    QTest::addColumn<QStringList>("arguments");
    // How many lines at the top of the output are passed over by the search for figures that are
    // no numbers. Zero for the commands that have no such page.
    QTest::addColumn<int>("pageLines"); // the calculator page's own report, whose figures stay as they are
    QTest::newRow("budget") << QStringList{"budget", "--freq",      "1296", "--diameter",    "3000", "--nf",
                                           "0.5",    "--flux",      "130",  "--measured",    "14.8", "--ground-y",
                                           "7.5",    "--bandwidth", "2500", "--integration", "1"}
                            << 0;
    QTest::newRow("budget with a feed") << QStringList{"budget", "--freq", "1296", "--diameter", "3000", "--nf", "0.5",
                                                       "--flux", "130",    "--fd", "0.5",        "--q",  "4"}
                                        << 0;
    QTest::newRow("yfactor") << QStringList{"yfactor", "--enr", "15.2", "--y", "14.7"} << 0;
    QTest::newRow("yfactor hot") << QStringList{"yfactor", "--hot", "370", "--cold", "77", "--y", "3"} << 0;
    QTest::newRow("moon") << QStringList{"moon",       "--locator", "JO65", "--time",     "2025-01-12T20:00Z",
                                         "--diameter", "3000",      "--nf", "0.5",        "--power",
                                         "500",        "--tx-loss", "1",    "--measured", "0.3"}
                          << 0;
    QTest::newRow("offset") << QStringList{"offset", "--width", "460",   "--height",  "500", "--depth",
                                           "43",     "--freq",  "10368", "--locator", "JO65"}
                            << 0;
    QTest::newRow("feed") << QStringList{"feed",       "--fd", "0.5",   "--q", "4",      "--diameter", "3000",
                                         "--blockage", "300",  "--rms", "1",   "--freq", "10368"}
                          << 0;
    QTest::newRow("feed by beamwidth") << QStringList{"feed", "--fd", "0.4", "--bw10", "70"} << 0;
    QTest::newRow("fit") << QStringList{"fit", "--points", QStringLiteral(ZORVAN_TEST_DATA "/dish-profile-1200.csv"),
                                        "--diameter", "1200"}
                         << 0;
    QTest::newRow("flux") << QStringList{
        "flux", "--file", QStringLiteral(ZORVAN_TEST_DATA "/solar_radio_flux-2025-02-22.txt"), "--freq",
        "1296"} << 0;
    QTest::newRow("noise")
        << QStringList{"noise",      "--file",  QStringLiteral(ZORVAN_TEST_DATA "/../../examples/drift.wav"),
                       "--interval", "0.5",     "--band",
                       "10-200",     "--drift", "--locator",
                       "KP20le",     "--start", "2025-02-16T10:30:00Z",
                       "--aim-az",   "180"}
        << 0;
    // The G/T page's report is its first nine lines; the station's lines follow it.
    QTest::newRow("gt") << QStringList{"gt",     "--locator", "KP20le", "--time", "2025-02-16T10:00Z",
                                       "--dish", "3000",      "--freq", "10368",  "--nf",
                                       "0.5",    "--loss",    "0.2"}
                        << 9;
}

// Tries each option with the values at the edges of a double and of good sense, one option at a
// time with the rest left as given. Refusing is a right answer; printing a page with INF, NAN or
// an endless row of digits is not. The faults are gathered and shown together, so one run names
// every combination to look at.
void TestCommandLine::everyFigureIsANumber()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, pageLines);
    // An interval's open lower end, "−INF", is no fault.
    const QRegularExpression notANumber(QStringLiteral("(?<!−)INF|NAN|inf\\b|nan\\b|\\d{16,}"));
    QStringList faults;
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        // An option counts as having a value when the next argument does not start with two
        // dashes. --drift in the noise row is followed by --locator and is therefore left alone;
        // overwriting what follows it would spoil the next option's name.
        if (!arguments[at].startsWith("--") || at + 1 == arguments.size() || arguments[at + 1].startsWith("--"))
            continue;
        for (const char *value : {"", "0", "-1", "1e-300", "1e308", "nan", "inf", "1e-9", "1e9"}) {
            QStringList given = arguments;
            given[at + 1] = value;
            // These two take no number. Their texts are checked by the rows of the statuses test.
            if (given[at] == "--time" || given[at] == "--locator")
                continue;
            const Run result = run(given);
            // A refusal has its own message and no figures, so there is nothing to search in it.
            if (result.status != kExitSuccess)
                continue;
            const QStringList lines = QString::fromStdString(result.out).split('\n');
            for (qsizetype i = pageLines; i < lines.size(); ++i) {
                // Beside the words, sixteen digits in a row count as a fault: that is a number of
                // 1e15 or more printed in full, or more decimals than a figure here can mean. The
                // minus in the look-behind is the typographic one, U+2212, which the reports use.
                if (notANumber.match(lines[i]).hasMatch())
                    faults << given.join(' ') + "\n    " + lines[i];
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join('\n')));
}

void TestCommandLine::whereAModelEnds_data()
{
    // A dish of a few wavelengths has no gain by η(πD/λ)², nor a beam of 70·λ/D: refused where
    // the figures are the command's, left out with the reason after the G/T page's report;
    // a dish so deep that its rim is behind the feed is computed, and said to be.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    // At 1296 MHz the wavelength is 231.3 mm, and three of them are the 694.0 mm that the message
    // names. The same words begin the refusal of budget and the note of gt, so they are written
    // once.
    const QString small = "直径 12.0 mm は波長の 3 倍（694.0 mm）より小さく、利得とビーム幅の式が成り立ちません";
    QTest::newRow("budget, a 12 mm dish at 23 cm")
        << QStringList{"budget", "--freq", "1296", "--diameter", "12", "--nf", "0.5", "--flux", "130"} << kExitMessage
        << small + "\n";
    // The page's own report does not depend on the dish, so it is printed and the run succeeds;
    // just the lines that need a beam give way to the reason.
    QTest::newRow("gt, the same dish") << QStringList{"gt",     "--dish",           "12", "--freq", "1296",
                                                      "--time", "2025-02-16T10:00Z"}
                                       << kExitSuccess << small + ": ビーム幅と太陽の大きさの補正は書きません\n";
    QTest::newRow("offset, a rim 150° from the feed")
        << QStringList{"offset", "--width", "460", "--height", "500", "--depth", "400"} << kExitSuccess
        << "Экв. f/D 0.067\n等価な f/D が 0.25 以下で、縁が一次放射器から 90° より後ろにあります: "
           "cos^q の一次放射器はこの深さのパラボラを照らせません\n";
    // Each input plausible, together no dish: the figures with the word that they disagree.
    QTest::newRow("budget, a reading that implies 225 %")
        << QStringList{"budget", "--freq", "2320", "--diameter", "2000", "--nf",
                       "0.5",    "--flux", "130",  "--measured", "18"}
        << kExitSuccess
        << "КИП по измерению 224.8 %\n開口効率が 100 % を超え、入力が合いません: 太陽雑音（--measured）、"
           "フラックス（--flux）、直径（--diameter）を確かめてください\nTсист по измерению 13.0 K\n"
           "測った太陽雑音では Tсист が空と地面の 17.9 K より低くなります: 太陽雑音（--measured）かフラックス（--flux）を"
           "確かめてください\n";
    // One reader of the feed: the window's, feed's and budget's bounds and words are the same.
    const QString tooNarrow = "q は 0.01 から 603.9 までの数にしてください（-10 dB ビーム幅で 180° 近くから 10° まで）";
    // A beam of 10° at -10 dB needs q = -1/log10(cos 5°), about 604, which is where the upper
    // bound comes from; 20000 would be a far narrower beam than that.
    QTest::newRow("feed, q 20000") << QStringList{"feed", "--fd", "0.5", "--q", "20000"} << kExitMessage << tooNarrow;
    QTest::newRow("budget, the same feed")
        << QStringList{"budget", "--freq", "1296", "--diameter", "3000", "--nf", "0.5",
                       "--flux", "130",    "--fd", "0.5",        "--q",  "20000"}
        << kExitMessage << tooNarrow;
    // The bound on f/D holds before the feed is worked out: the q of 4 in this row is a good one,
    // so the message can concern nothing but the 150.
    QTest::newRow("budget, an f/D of 150")
        << QStringList{"budget", "--freq", "1296", "--diameter", "3000", "--nf", "0.5",
                       "--flux", "130",    "--fd", "150",        "--q",  "4"}
        << kExitMessage << "f/D比は 0 より大きく 20 までの数にしてください";
    // A year the readers do not take is told the years they do.
    QTest::newRow("gt, a time of 1800") << QStringList{"gt", "--time", "1800-01-01T10:00Z"} << kExitMessage
                                        << "1900 年から 2199 年までの時刻を入れてください";
    // Given and then passed over: a usage error that names them.
    QTest::newRow("noise, a locator without the start")
        << QStringList{"noise", "--file", "drift.wav", "--drift", "--locator", "KP20le"} << kExitUsage
        << "--locator は --start と一緒に使います";
    // The sun's size is used when its disc is taken out of the beam, and that takes both the place
    // and the start. The message names the two, where the row before lacks just one.
    QTest::newRow("noise, a sun size without the place")
        << QStringList{"noise", "--file", "drift.wav", "--drift", "--sun-size", "0.6"} << kExitUsage
        << "--sun-size は --locator と --start と一緒に使います";
    QTest::newRow("noise, steps asked of the CSV")
        << QStringList{"noise", "--file", "drift.wav", "--steps", "--format", "csv"} << kExitUsage
        << "--steps は --format csv とは使えません（CSV は読み取りだけです）";
    // A whole system temperature already contains the loss, so a loss beside it would either be
    // counted twice or be dropped without a word. The next row refuses an efficiency beside a gain
    // on the same ground.
    QTest::newRow("budget, a loss beside a whole T_sys")
        << QStringList{"budget", "--freq", "1296", "--diameter", "3000", "--tsys",
                       "60",     "--loss", "0.3",  "--flux",     "130"}
        << kExitUsage << "'--tsys' と '--loss' は一緒に使えません";
    QTest::newRow("budget, an efficiency beside a gain")
        << QStringList{"budget", "--freq", "1296", "--gain", "30", "--efficiency", "60", "--nf", "0.5", "--flux", "130"}
        << kExitUsage << "'--gain' と '--efficiency' は一緒に使えません";
    QTest::newRow("budget, a feed without its f/D")
        << QStringList{"budget", "--freq", "1296", "--diameter", "3000", "--nf", "0.5", "--flux", "130", "--q", "4"}
        << kExitUsage << "--q は --fd と一緒に使います";
    QTest::newRow("budget, a radiometer of no band")
        << QStringList{"budget", "--freq", "1296",        "--diameter", "3000",          "--nf", "0.5",
                       "--flux", "130",    "--bandwidth", "0.5",        "--integration", "1"}
        << kExitMessage << "帯域幅は Hz で 1 から 10¹² までの数にしてください\n";
}

void TestCommandLine::whereAModelEnds()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, said);
    const Run result = run(arguments);
    QCOMPARE(result.status, status);
    // A run that succeeds says it on the page and one that fails says it on stderr, so the status
    // of the row decides where to look.
    const QString shown = QString::fromStdString(status == kExitSuccess ? result.out : result.err);
    // The text may be a part of the output, which lets a row quote the lines that matter and leave
    // the other figures to other tests.
    QVERIFY2(shown.contains(said), qPrintable(shown));
}

void TestCommandLine::aDayWithoutTheFrequency()
{
    // Penticton alone, at 2800 MHz only: at 1296 MHz the day has no figure, said as a day with
    // no values is, not a table of nothing.
    QTemporaryDir dir;
    QFile feed(dir.filePath("flux.json"));
    QVERIFY(feed.open(QIODevice::WriteOnly));
    // Two raw strings that the compiler joins into one line of JSON: one report, from one station,
    // with one good value. The value itself is sound, so what is missing is the pair of
    // frequencies that 1296 MHz would need.
    feed.write(R"([{"time_tag": "2025-02-16T20:00:00", "common_name": "Penticton", "details": [)"
               R"({"frequency": 2800, "flux": 152, "observed_quality": "good"}]}])");
    feed.close();
    const Run result = run({"flux", "--freq", "1296", "--file", feed.fileName()});
    QCOMPARE(result.status, kExitMessage);
    QCOMPARE(QString::fromStdString(result.err), "2025 Feb 16 には 1296 MHz の値のある観測所がありません\n");
    // Not even a heading: an empty table could be taken for a day on which the sun was measured.
    QVERIFY(result.out.empty());
}

void TestCommandLine::noiseReadingsIntoTheSeries()
{
    // A recording of cold sky and sun, 10 dB apart, twice: its steps found and written as the
    // readings that gt takes.
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
    const QString sound = dir.filePath("sun.wav");
    // Cold for the first 20 s, sun for the next 20, and the same again: int(t/20) is 0, 1, 2, 3
    // and the odd ones are the sun. The amplitude grows by √10, which is a factor of 10 in power
    // and so the 10 dB that the steps must show.
    QVERIFY(writeSound(sound, 80, 8000, [](double t, double gaussian) {
        return gaussian * (int(t / 20) % 2 ? 0.01 * std::sqrt(10.0) : 0.01);
    }));
    const QString readings = dir.filePath("readings.csv");
    const Run noise
        = run({"noise", "--file", sound, "--steps", "--start", "2025-02-16T10:00:00Z", "--readings-out", readings});
    QCOMPARE(noise.status, kExitSuccess);
    QCOMPARE(noise.err, std::string());
    const QStringList lines = QString::fromStdString(noise.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 7);
    // Two sun stretches, two figures. Noise of a finite length is never exactly 10 dB apart, so
    // 9.95 to 10.05 is let through, with an error of less than 0.1.
    QCOMPARE(lines.filter(QRegularExpression("^Шум Солнца (9\\.9[5-9]|10\\.0[0-5]) ± 0\\.0[0-9] db$")).size(), 2);
    QFile written(readings);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // These names are the ones that gt --readings looks for, and the lines end in \r\n as in the
    // other CSV outputs.
    QCOMPARE(written.readLine(), QByteArray("sun_db,time_utc,sun_db_measured\r\n"));
    // Dated by their sun stretches' middles, 10:00:30 and 10:01:10.
    const Run gt = run({"gt", "--readings", readings, "--freq", "1296", "--flux", "120"});
    QCOMPARE(gt.status, kExitSuccess);
    QVERIFY(QString::fromStdString(gt.out).contains("n = 2"));
    // The mean of 10:00:30 and 10:01:10 is 10:00:50, which the page prints to the nearest minute
    // as 10:01.
    QVERIFY(QString::fromStdString(gt.out).startsWith("Измерение: дата и время 2025-02-16 @ 10:01 UTC"));

    // Cut at 50 s: its readings kept, and said, in the CSV too.
    QVERIFY(QFile::resize(sound, 44 + 50 * 8000 * 2));
    const Run cut = run({"noise", "--file", sound, "--format", "csv"});
    QCOMPARE(cut.status, kExitSuccess);
    // 50 s at two readings a second is 100 lines, and the heading one more. The WAV was cut to its
    // 44 bytes of header and 50 s of 8000 samples at 2 bytes, while the header still promises 80
    // s.
    QCOMPARE(QString::fromStdString(cut.out).count("\r\n"), 1 + 100);
    QCOMPARE(
        cut.err,
        std::string(
            "zorvan-calc: 録音のファイルはヘッダーが示すより短く、途中で切れています: 読めた 50.0 秒を使います\n"));
}

// Drives a real rotctld, whose model 1 is Hamlib's dummy rotator: it turns at a finite speed with
// no hardware behind it. The commands here follow one another on the same dummy, and each starts
// from where the one before left it, so their order matters.
void TestCommandLine::pointsThroughRotctld()
{
    const QString rotctld = QStandardPaths::findExecutable("rotctld");
    if (rotctld.isEmpty())
        QSKIP("no rotctld here (Debian's libhamlib-utils, which scripts/setup --test installs)");
    // A port that was free a moment ago, so that several test runs on one machine do not meet on
    // rotctld's usual one.
    const QString address = "127.0.0.1:" + QString::number(freeLoopbackPort());
    QProcess daemon;
    daemon.start(rotctld, {"-m", "1", "-T", "127.0.0.1", "-t", address.section(':', 1)});
    QVERIFY(daemon.waitForStarted());
    // The daemon is started but may not listen yet, so the command is repeated until it gets
    // through. It also brings the dummy to a known place; --min-el 0 is needed for that, since
    // elevation 0 lies below the usual lowest of 5 degrees.
    QTRY_VERIFY(
        run({"point", "--rotator", address, "--locator", "KP20le", "--az", "0", "--el", "0", "--min-el", "0"}).status
        == kExitSuccess);
    // Sydney's noon sun of 21 June, 5° east of north and 33° up: the dummy turns there in seconds.
    const Run sun = run({"point", "--rotator", address, "--locator", "QF56", "--sun", "--time", "2025-06-21T01:40Z",
                         "--timeout", "30"});
    QCOMPARE(sun.status, kExitSuccess);
    const QStringList lines = QString::fromStdString(sun.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), "Цель AZ= 4.9 EL= 32.9");
    QVERIFY2(lines.value(1).startsWith("Антенна AZ= "), sun.out.c_str());
    // Split at blanks the line reads: name, "AZ=", azimuth, "EL=", elevation, so the figures are
    // at 2 and 4. Empty parts are skipped because short numbers are padded.
    const QStringList figures = lines.value(1).split(' ', Qt::SkipEmptyParts);
    QVERIFY(std::abs(figures.value(2).toDouble() - 4.9) <= 0.25
            && std::abs(figures.value(4).toDouble() - 32.9) <= 0.25);
    // With the dish's pointing error: 2° on the sky at 33° is 2.4° of azimuth.
    const Run offset = run({"point", "--rotator", address, "--locator", "QF56", "--sun", "--time", "2025-06-21T01:40Z",
                            "--offset-az", "2", "--offset-el", "0"});
    // An error across the sky grows with the elevation when it is turned into azimuth: 2/cos 32.9°
    // = 2.38, which brings 4.9 to 7.2 after rounding. The elevation stays, its own offset being 0.
    QCOMPARE(QString::fromStdString(offset.out).split('\n').value(0), "Цель AZ= 7.2 EL= 32.9");
    // Below the lowest elevation: refused, nothing moved.
    const Run low = run({"point", "--rotator", address, "--locator", "KP20le", "--az", "10", "--el", "2"});
    // Checked before the rotator is told to move. It is a message about an input, status 2, and
    // not a failure of the link.
    QCOMPARE(low.status, kExitMessage);
    QCOMPARE(low.err,
             std::string("目標の仰角 2.0 度は、アンテナを向ける一番低い仰角 5.0 度より低いので動かしません\n"));
    // Not there before the deadline: said with the last position.
    const Run late
        = run({"point", "--rotator", address, "--locator", "KP20le", "--az", "180", "--el", "60", "--timeout", "1"});
    // The way to azimuth 180 cannot be done in the one second allowed. The message tells how far
    // there is still to go and where the antenna was last seen, since it may be anywhere on that
    // way.
    QCOMPARE(late.status, kExitError);
    QVERIFY2(QString::fromStdString(late.err).contains("rotctld " + address + ": 1 秒のうちに目標に着きません（あと "),
             late.err.c_str());
    QVERIFY(QString::fromStdString(late.err).contains("（最後の位置 AZ= "));
    // Tracking the sun for a few seconds: there at the start, and still there at the end.
    const Run tracked = run(
        {"point", "--rotator", address, "--locator", "QF56", "--sun", "--time", "2025-06-21T01:40Z", "--track", "3"});
    QCOMPARE(tracked.status, kExitSuccess);
    QVERIFY2(QString::fromStdString(tracked.out).startsWith("Цель AZ= 4.9 EL= 32.9\nАнтенна AZ= "),
             tracked.out.c_str());
    // The rotator's link and its park position from the settings, where no --rotator is given.
    QTemporaryDir config;
    QDir().mkpath(config.filePath("zorvan"));
    QFile settings(config.filePath("zorvan/Quenlo.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // The port is the dummy's own, so the command can reach it only by reading this file. The line
    // ends are \r\n, as the settings reader must accept them.
    settings.write("[ROTATOR]\r\nHOST=127.0.0.1\r\nPORT=" + address.section(':', 1).toLatin1()
                   + "\r\nPARK_AZ=20\r\nPARK_EL=30\r\n");
    settings.close();
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const Run parked = run({"point", "--locator", "KP20le", "--park"});
    // Given back before the comparisons, which leave the function when they fail.
    qputenv("XDG_CONFIG_HOME", home);
    QCOMPARE(parked.status, kExitSuccess);
    QCOMPARE(QString::fromStdString(parked.out).split('\n').value(0), "Цель AZ= 20.0 EL= 30.0");
    // Ctrl+C in a long slew: the rotator stopped where it was, said, exit 130.
    std::thread interrupt([] {
        // Long enough for the command to connect and begin the slew, short enough that the dummy
        // is still turning. Were the signal to come when no command is there to catch it, its
        // default action would end the test program.
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        std::raise(SIGINT);
    });
    const Run stopped = run({"point", "--rotator", address, "--locator", "KP20le", "--az", "200", "--el", "80"});
    // Joined before anything is compared: a failed check returns at once, and a std::thread
    // destroyed while it can still be joined ends the program.
    interrupt.join();
    QCOMPARE(stopped.status, 130);
    // The stop is confirmed with the position. A command that just went away would leave the
    // rotator running on to its target.
    QVERIFY2(QString::fromStdString(stopped.err)
                 .startsWith("zorvan-calc: rotctld " + address + " を止めました（最後の位置 AZ= "),
             stopped.err.c_str());
    daemon.kill();
    // Waited for, so that the port is closed by the time the next command tries it and the refusal
    // is certain.
    daemon.waitForFinished();
    // Nothing listening: at once, exit 1, the address named.
    const Run none = run({"point", "--rotator", address, "--locator", "KP20le", "--az", "10", "--el", "8"});
    QCOMPARE(none.status, kExitError);
    QVERIFY2(QString::fromStdString(none.err).contains("rotctld " + address + " に接続できません（"), none.err.c_str());
}

// The first rows compute and print, the last two need what the outputs module brings: drawing and
// the log's database.
void TestCommandLine::calculationsNeedNoQt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::newRow("design") << QStringList{"design"} << kExitSuccess;
    QTest::newRow("existing") << QStringList{"existing", "--diameter", "1200", "--depth", "200"} << kExitSuccess;
    QTest::newRow("gt") << QStringList{"gt", "--locator", "KP20le", "--time", "2025-02-16T10:00Z"} << kExitSuccess;
    QTest::newRow("budget") << QStringList{"budget", "--freq", "1296",   "--diameter", "3000",
                                           "--nf",   "0.5",    "--flux", "106"}
                            << kExitSuccess;
    QTest::newRow("help") << QStringList{"--help"} << kExitSuccess;
    QTest::newRow("a drawing needs the module") << QStringList{"profile", "--out", "dish.svg"} << kExitError;
    QTest::newRow("the log needs the module") << QStringList{"log"} << kExitError;
}

void TestCommandLine::calculationsNeedNoQt()
{
    // The program alone, without its outputs module: what calculates runs; what draws says
    // which module it misses and draws nothing.
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString alone = dir.filePath("zorvan-calc");
    // The copy lies in a folder of its own without the module beside it, which is how an
    // installation without Qt looks to the program.
    QVERIFY(QFile::copy(QStringLiteral(ZORVAN_CALC), alone));
    QProcess program;
    // The profile row names its file without a folder, so it would be written here, where the
    // check below looks for it.
    program.setWorkingDirectory(dir.path());
    program.start(alone, arguments);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), status);
    if (status == kExitError) {
        QVERIFY(program.readAllStandardError().contains("zorvan-calc-outputs.so を読み込めません"));
        QVERIFY(!QFile::exists(dir.filePath("dish.svg")));
    }

    QProcess ldd;
    // ldd lists what the loader has to find before main starts. A single Qt library among it would
    // keep the program from starting at all on a machine without Qt, whatever the command.
    ldd.start("ldd", {alone});
    QVERIFY(ldd.waitForFinished(10000));
    QVERIFY(!ldd.readAllStandardOutput().contains("libQt"));
}

void TestCommandLine::aSilentNameServerIsNotWaitedOn()
{
    if (!mountNamespaceHere())
        QSKIP("no mount namespace here (unshare -rm): no resolver of the test's own can be set");
    // A name server that never answers, on the loopback's port 53, for a mount namespace whose
    // resolv.conf names it alone: the resolver would wait 5 s twice.
    const int server = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Ports under 1024 usually belong to root, and a resolver of the machine may already sit on
    // this one. Both are matters of the machine and not of the program, so the test is skipped.
    // The bound socket is not read from: queries arrive and get no answer, where a closed port
    // would be refused at once.
    if (::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(server);
        QSKIP("the loopback's port 53 is taken or not the test's to take");
    }
    QTemporaryDir dir;
    const QString resolver = dir.filePath("resolv.conf");
    QFile file(resolver);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Spelled out so that the wait does not depend on the resolver's defaults: 5 s, tried twice,
    // is 10 s.
    file.write("nameserver 127.0.0.1\noptions timeout:5 attempts:2\n");
    file.close();
    QProcess program;
    QElapsedTimer clock;
    clock.start();
    // Within the mount namespace the file is laid over /etc/resolv.conf, and the machine's own
    // stays as it is. The loopback is still shared, so the silent socket can be reached. exec puts
    // the program in the shell's place, and its exit code is the one that comes back.
    program.start("unshare", {"-rm", "sh", "-c", "mount --bind \"$1\" /etc/resolv.conf && shift && exec \"$0\" \"$@\"",
                              QStringLiteral(ZORVAN_CALC), resolver, "point", "--rotator", "shack.example.org",
                              "--locator", "KP20le", "--az", "10", "--el", "20"});
    QVERIFY(program.waitForFinished(30000));
    // Taken as soon as the program has ended, so that the checks that follow are not counted in.
    const qint64 took = clock.elapsed();
    ::close(server);
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitCode(), 1);
    // The port was not given, and the message shows the one that was filled in, 4533.
    QVERIFY2(err.contains("rotctld shack.example.org:4533 に接続できません（"), qPrintable(err));
    // The link's 2 s, not the resolver's 10.
    QVERIFY2(took < 4500, qPrintable(QString::number(took) + " ms: " + err));
}

void TestCommandLine::listensThroughRtlTcp()
{
    // An LNB's oscillator under a 10 GHz sky: the dongle tuned to 618 MHz, two 1 dB steps read.
    TestRtlTcpServer::Script script;
    // Pairs of seconds and amplitude. 10^0.05 in amplitude is 20·0.05 = 1 dB, and four stretches
    // of 1.2 s make up the 4.8 s that the command is told to listen.
    script.stretches = {{1.2, 8}, {1.2, 8 * std::pow(10, 0.05)}, {1.2, 8}, {1.2, 8 * std::pow(10, 0.05)}};
    TestRtlTcpServer server(script);
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.port());
    const Run steps = run({"listen", "--rtl-tcp", address, "--freq", "10368", "--lo", "9750", "--rate", "240000",
                           "--interval", "0.1", "--steps", "--seconds", "4.8"});
    QCOMPARE(QString::fromStdString(steps.err), QString());
    QCOMPARE(steps.status, kExitSuccess);
    const QStringList lines = QString::fromStdString(steps.out).split('\n');
    QCOMPARE(lines.first(), "Поток 0.240 MS/s, полоса 240 kHz");
    // Noise over a little more than a second scatters, so 0.95 to 1.05 is accepted. Each change
    // from the low to the high level counts as one sun noise figure, and there are two of them.
    const QStringList sunNoise = lines.filter(QRegularExpression("^Шум Солнца (0\\.9[5-9]|1\\.0[0-5]) ± 0\\.0"));
    QVERIFY2(sunNoise.size() == 2, qPrintable(lines.join('\n')));
    // What the receiver is tuned to is the sky's frequency less the oscillator's, 10368 - 9750 =
    // 618 MHz, sent in hertz. It is the second command that the server gets.
    QVERIFY(server.commands().at(1) == rtlTcpMessage(RtlTcpCommand::Frequency, 618000000));

    // Closed in the middle: said with the address, what was read printed, exit 1.
    script.stretches = {{0.6, 8}};
    // The server hangs up after 0.6 s of the 5 s asked for, as a dongle pulled out or a server
    // stopped would look from here.
    script.after = TestRtlTcpServer::After::Close;
    TestRtlTcpServer closing(script);
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(closing.port());
    const Run cut = run(
        {"listen", "--rtl-tcp", closed, "--freq", "1296", "--rate", "240000", "--interval", "0.1", "--seconds", "5"});
    QCOMPARE(cut.status, kExitError);
    QVERIFY2(QString::fromStdString(cut.err).contains("rtl_tcp " + closed + " が途中で接続を閉じました"),
             qPrintable(QString::fromStdString(cut.err)));
    // What had been measured up to then is not thrown away: the page goes to stdout although the
    // status is an error.
    QVERIFY2(QString::fromStdString(cut.out).startsWith("Поток 0.240 MS/s"),
             qPrintable(QString::fromStdString(cut.out)));

    // Ctrl+C while the stream runs: what was read printed, exit 130.
    script.stretches = {{60, 8}};
    script.after = TestRtlTcpServer::After::Silence;
    // Carries 60 s of signal, far more than the 0.8 s after which the interrupt comes, so the
    // command can end early for no other reason.
    TestRtlTcpServer long_(script);
    std::thread interrupt([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        std::raise(SIGINT);
    });
    const Run stopped = run({"listen", "--rtl-tcp", QStringLiteral("127.0.0.1:%1").arg(long_.port()), "--freq", "1296",
                             "--rate", "240000", "--interval", "0.1", "--seconds", "60"});
    interrupt.join();
    QCOMPARE(stopped.status, kExitInterrupted);
    QVERIFY2(QString::fromStdString(stopped.out).contains("Запись "), stopped.out.c_str());

    // The sound card instead, where the machine has none: said, exit 1.
    const Run sound = run({"listen", "--audio", "--seconds", "1"});
    // Whether the machine has a sound input decides what can be checked. Without one the failure
    // has to be told in words; with one the recording may go either way and is left unjudged.
    if (QMediaDevices::audioInputs().isEmpty()) {
        QCOMPARE(sound.status, kExitError);
        QVERIFY2(QString::fromStdString(sound.err).contains("録音できる音の入力がありません"),
                 qPrintable(QString::fromStdString(sound.err)));
    }
    // A sound card is not tuned by the program, so a frequency beside --audio is a usage error and
    // not quietly ignored.
    QCOMPARE(run({"listen", "--audio", "--freq", "1296", "--seconds", "1"}).status, kExitUsage);

    // A span narrower than the finest transform's bins is refused, not read as -300 dB.
    const Run narrow = run(
        {"listen", "--rtl-tcp", address, "--freq", "1296", "--span", "10", "--offset", "50000", "--seconds", "1"});
    // The transform divides the band into bins of a finite width, and 10 Hz can fall between two
    // of them. The sum over no bin would be no power at all, which in decibels looks like a
    // reading.
    QCOMPARE(narrow.status, kExitMessage);
    QVERIFY2(QString::fromStdString(narrow.err).contains("にはスペクトルの区分が一つも入りません"), narrow.err.c_str());

    // A tuning past rtl_tcp's 32 bits names both figures; nothing is connected.
    const Run high = run({"listen", "--rtl-tcp", address, "--freq", "10368", "--seconds", "1"});
    // rtl_tcp takes the frequency as 32 bits of hertz, so 4294967295 Hz is the highest. 10368 MHz
    // without --lo is past that, and cut to 32 bits it would tune somewhere else without an error.
    QCOMPARE(high.status, kExitMessage);
    QCOMPARE(high.err, "周波数 10368 MHz から局部発振器 0 MHz を引いた 10368 MHz には rtl_tcp で合わせられません"
                       "（0 より大きく 4294.967295 MHz まで）\n");
}

// Makes an application object before the tests run, which Qt's multimedia and drawing classes used
// here rely on.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
