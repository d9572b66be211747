// The noise meter on sound files made here: steps of known power read back to 0.05 dB, marked
// or found; a drift of known width to 2 %; a band's response to tones inside and outside it;
// the flags of a clipped and a silent stretch; the files it refuses; a read stopped half-way.
#include "audio/noisefile.h"
#include "calc/noisemeter.h"
#include "physics/sundrift.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"
#include "soundfiles.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

namespace {

// Tests the way from a sound file to the noise meter's answer. Most tests write a synthetic signal
// into a temporary folder, read it with readNoiseFile into a recording of power readings, and put
// a question to answerNoise. recordingOf and answerOf unwrap the outcomes where success is
// expected; tests that expect a refusal look at the outcome or the exception themselves. The
// expected figures follow from the signal's formula and this sample rate, so a change to a
// generator moves the numbers checked after it.
constexpr int kRate = 8000;

// Cold sky at an RMS of 0.01 and sun 10 dB above it, 20 s each, twice.
double steps(double t, double gaussian)
{
    // 0–20 s and 40–60 s are cold, 20–40 s and 60–80 s are sun. The factor is √10 because power
    // goes with the square of the amplitude.
    const bool sun = int(t / 20) % 2 == 1;
    return gaussian * (sun ? 0.01 * std::sqrt(10.0) : 0.01);
}

// A refusal here ends the whole test program through qFatal, not just the running test, so this is
// for files that must be readable. An exception from the reader passes through.
NoiseRecording recordingOf(const QString &path, double interval = 0.5, std::optional<AudioBand> band = {})
{
    const Outcome<NoiseRecording> read = readNoiseFile(str(path), interval, band);
    if (const auto *message = std::get_if<CheckMessage>(&read))
        qFatal("%s", message->text.c_str());
    return std::get<NoiseRecording>(read);
}

// As in recordingOf, a refusal is fatal; a test that wants the message calls answerNoise itself.
NoiseAnswer answerOf(const NoiseRecording &recording, const NoiseQuestion &question)
{
    const Outcome<NoiseAnswer> answer = answerNoise(recording, question);
    if (const auto *message = std::get_if<CheckMessage>(&answer))
        qFatal("%s", message->text.c_str());
    return std::get<NoiseAnswer>(answer);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one it is named after. The tests share nothing but dir_, which is renewed for each run.
class TestNoiseFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and again before each data row. Replacing the pointer
    // destroys the previous folder with its files, so rows can reuse the same file names.
    void init() { dir_ = std::make_unique<QTemporaryDir>(); }
    void stepsReadBack_data();
    void stepsReadBack();
    void drift();
    void noDriftThere_data();
    void noDriftThere();
    void theFirstChannelIsRead_data();
    void theFirstChannelIsRead();
    void bandResponse_data();
    void bandResponse();
    void flags();
    void refused_data();
    void refused();
    void noFileToRead_data();
    void noFileToRead();
    void stoppedKeepsWhatWasRead();
    void notesBesideTheReport_data();
    void notesBesideTheReport();

private:
    // Gives a path in the current folder; nothing is created there.
    QString file(const char *name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestNoiseFile::stepsReadBack_data()
{
    // The mode travels as an int and is cast back to NoiseMode in the test.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("banded");
    QTest::newRow("marked") << int(NoiseMode::Marked) << false;
    QTest::newRow("found") << int(NoiseMode::Steps) << false;
    QTest::newRow("found within 300–2700 Hz") << int(NoiseMode::Steps) << true;
}

void TestNoiseFile::stepsReadBack()
{
    QFETCH(int, mode);
    QFETCH(bool, banded);
    QVERIFY(writeSound(file("steps.wav"), 80, kRate, steps));
    const NoiseRecording recording
        = recordingOf(file("steps.wav"), 0.5, banded ? std::optional(AudioBand{300, 2700}) : std::nullopt);
    // 80 s in intervals of 0.5 s.
    QCOMPARE(int(recording.readings.size()), 160);
    // Each reading dated at its interval's middle.
    QCOMPARE(recording.readings.front().timeS, 0.25);
    QCOMPARE(recording.readings.back().timeS, 79.75);
    NoiseQuestion question;
    question.mode = NoiseMode(mode);
    // The marked stretches keep 2 s away from the level changes at 20 and 40 s, so no reading in
    // them mixes the two levels.
    question.cold = "2-18";
    question.sun = "22-38";
    question.start = "2025-02-16T10:00:00Z";
    const NoiseAnswer answer = answerOf(recording, question);
    // The marks name a single pair of stretches, while the search must find both pairs in the 80
    // s.
    QCOMPARE(int(answer.steps.size()), NoiseMode(mode) == NoiseMode::Marked ? 1 : 2);
    for (const NoiseStep &step : answer.steps)
        QVERIFY2(std::abs(step.sunNoiseDb - 10) < 0.05, qPrintable(QString::number(step.sunNoiseDb)));
    // White noise of RMS 0.01 is −40 dB of full scale; a band takes its share of the Nyquist.
    const double expectedCold = -40 + (banded ? 10 * std::log10(2400.0 / 4000) : 0);
    // The band from 300 to 2700 Hz holds 2400 of the 4000 Hz, a share of 0.6 or −2.2 dB, so about
    // −42.2 dB is expected there and −40 dB without a band.
    QVERIFY(std::abs(answer.steps.front().cold.powerDb - expectedCold) < 0.1);
    // Each pair a reading for the series, at its sun stretch's middle.
    QCOMPARE(int(answer.seriesReadings.size()), int(answer.steps.size()));
    QVERIFY(!answer.seriesReadings.front().volts);
    // The first sun stretch has its middle near 30 s, so the time falls within the starting
    // minute.
    QVERIFY(answer.seriesReadings.front().time.starts_with("2025-02-16T10:00:"));
    // The radiometer check: the spread agrees with 1/√(Bτ) for white noise.
    QCOMPARE(answer.lines.at(0).substr(0, 10), std::string("Холод"));
    const double spread = answer.steps.front().cold.relativeSpread;
    // With 4000 Hz and 0.5 s, 1/√2000 is about 2.2 %; with 2400 Hz, 1/√1200 is about 2.9 %. The
    // tolerance is wide because a spread estimated from some 32 readings is itself uncertain by
    // over a tenth.
    const double expected = radiometerSpread(recording.bandwidthHz, 0.5);
    QVERIFY2(std::abs(spread - expected) < 0.35 * expected, qPrintable(QString("%1 %2").arg(spread).arg(expected)));
    // The line says the cold sky's, not the sun's.
    QVERIFY(answer.lines.back().starts_with("Разброс " + twoDecimals(spread * 100) + " %"));
    // Were both spreads to round to the same text, the check above could not tell which of them
    // the line reports.
    QVERIFY(twoDecimals(spread * 100) != twoDecimals(answer.steps.front().sun.relativeSpread * 100));

    // The summary: the whole recording's mean power.
    question.mode = NoiseMode::Summary;
    // The mean is taken over linear powers, not decibels: half the time at −40 dB and half at −30
    // dB gives about −32.6 dB, where averaging the decibels would give −35.
    double sum = 0;
    for (const PowerReading &reading : recording.readings)
        sum += std::pow(10.0, reading.powerDb / 10);
    QCOMPARE(answerOf(recording, question).lines.at(1), "Уровень " + twoDecimals(10 * std::log10(sum / 160)) + " db");
}

void TestNoiseFile::drift()
{
    // The sun 9 times the baseline's power at its peak at 300 s, 200 s between half powers
    // (0.77° of the June sun's motion, wider than its disc).
    QVERIFY(writeSound(file("drift.wav"), 600, kRate, [](double t, double gaussian) {
        // u counts in widths between the half powers: at 200 and 400 s it is ∓0.5 and the
        // exponential is one half. The root turns the wanted power into an amplitude.
        const double u = (t - 300) / 200;
        return gaussian * 0.01 * std::sqrt(1 + 9 * std::exp(-4 * std::log(2.0) * u * u));
    }));
    NoiseQuestion question;
    question.mode = NoiseMode::Drift;
    // The locator gives the place and the start the date, which the sun's motion and its azimuth
    // at the peak depend on.
    question.locator = "JO65";
    question.start = "2025-06-21T10:55:00Z";
    const NoiseAnswer answer = answerOf(recordingOf(file("drift.wav")), question);
    QVERIFY2(std::abs(answer.drift->widthS - 200) < 0.02 * 200, qPrintable(QString::number(answer.drift->widthS)));
    QVERIFY(std::abs(answer.drift->peakTimeS - 300) < 2);
    // Baseline and sun together make 1 + 9 = 10 times the baseline's power, hence 10 dB.
    QVERIFY(std::abs(answer.drift->peakDb - 10) < 0.1);
    // The width in the June sun's motion, 15°/h·cos 23.4°, is the beam convolved with the 0.5° disc.
    const double driftDeg = answer.drift->widthS * 15.0 / 3600 * std::cos(23.44 * M_PI / 180);
    // Checked in the forward direction: the beamwidth found is widened by the disc again and must
    // give back the measured drift, about 0.76° for 200 s.
    QVERIFY2(std::abs(driftWidthDeg(*answer.beamwidthDeg, 0.5) - driftDeg) < 0.001,
             qPrintable(QString("%1 %2 %3").arg(*answer.beamwidthDeg).arg(driftWidthDeg(*answer.beamwidthDeg, 0.5)).arg(driftDeg)));
    // Its peak at 11:00 UTC, before JO65's noon near 11:08: the sun short of the meridian.
    QVERIFY(*answer.azimuthErrorDeg < -2 && *answer.azimuthErrorDeg > -6);
}

void TestNoiseFile::noDriftThere_data()
{
    // What a Gaussian fits somehow, and is no sun drifting through: refused, saying why.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("constant noise") << 0 << "（山が読み取りの雑音の 5 倍に届きません）";
    QTest::newRow("a single level step") << 1 << "（山の幅が録音の半分より広く、山の両側が録音にありません）";
}

void TestNoiseFile::noDriftThere()
{
    QFETCH(int, kind);
    QFETCH(QString, why);
    // Kind 1 doubles the amplitude at 150 s, half-way through, which is a 6 dB step that never
    // comes down again. Kind 0 stays level throughout.
    QVERIFY(writeSound(file("still.wav"), 300, kRate, [kind](double t, double gaussian) {
        return gaussian * 0.01 * (kind == 1 && t > 150 ? std::sqrt(4.0) : 1.0);
    }));
    NoiseQuestion question;
    question.mode = NoiseMode::Drift;
    // The recording itself must be readable; the refusal is expected from answerNoise, so answerOf
    // would abort here.
    const Outcome<NoiseAnswer> answer = answerNoise(recordingOf(file("still.wav")), question);
    QVERIFY(std::holds_alternative<CheckMessage>(answer));
    // Just the reason at the end of the message is compared.
    QVERIFY2(QString::fromStdString(std::get<CheckMessage>(answer).text).endsWith(why),
             std::get<CheckMessage>(answer).text.c_str());
}

void TestNoiseFile::theFirstChannelIsRead_data()
{
    QTest::addColumn<int>("channels");
    QTest::newRow("stereo") << 2;
    QTest::newRow("four channels") << 4;
}

void TestNoiseFile::theFirstChannelIsRead()
{
    // The left channel at −40 dB of full scale, the others 20 dB louder: the left is read alone.
    QFETCH(int, channels);
    QVERIFY(writeChannels(file("channels.wav"), 4, kRate, channels,
                          [](int channel, double, double gaussian) { return gaussian * (channel == 0 ? 0.01 : 0.1); }));
    const NoiseRecording recording = recordingOf(file("channels.wav"));
    // 4 s in intervals of 0.5 s. The other channels lie at −20 dB, so mixing them in would push a
    // reading far outside the tolerance.
    QCOMPARE(int(recording.readings.size()), 8);
    for (const PowerReading &reading : recording.readings)
        QVERIFY2(std::abs(reading.powerDb + 40) < 0.2, qPrintable(QString::number(reading.powerDb)));
}

void TestNoiseFile::bandResponse_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("db"); // of a tone of amplitude 0.1
    QTest::addColumn<double>("interval");
    // A sine's mean square is half its squared amplitude: −20 dB less 3.01 dB is −23.01 dB.
    const double tone = 20 * std::log10(0.1) - 10 * std::log10(2.0);
    QTest::newRow("inside the band") << 1000.0 << tone << 0.5;
    QTest::newRow("just inside") << 2650.0 << tone << 0.5;
    // −100 marks a tone that the band must reject; the test then asks for a reading below −60 dB,
    // not for this value.
    QTest::newRow("outside, above") << 3500.0 << -100.0 << 0.5;
    QTest::newRow("outside, below") << 100.0 << -100.0 << 0.5;
    // 80 000 samples an interval: two transforms of 40 000, their energies added.
    QTest::newRow("inside, 10 s in blocks") << 1000.0 << tone << 10.0;
    QTest::newRow("outside, 10 s in blocks") << 3500.0 << -100.0 << 10.0;
    // 4 s + 1 sample: blocks of 40 000 and 40 001.
    QTest::newRow("inside, blocks of two lengths") << 1000.0 << tone << 10.000125;
}

void TestNoiseFile::bandResponse()
{
    QFETCH(double, hz);
    QFETCH(double, db);
    QFETCH(double, interval);
    // The file is as long as four intervals, so it yields four readings whatever the row's
    // interval.
    QVERIFY(writeSound(file("tone.wav"), 4 * interval, kRate,
                       [hz](double t, double) { return 0.1 * std::sin(2 * M_PI * hz * t); }));
    const NoiseRecording recording = recordingOf(file("tone.wav"), interval, AudioBand{300, 2700});
    QCOMPARE(int(recording.readings.size()), 4);
    const double read = recording.readings.at(3).powerDb;
    if (db > -100)
        QVERIFY2(std::abs(read - db) < 0.05, qPrintable(QString::number(read)));
    else
        QVERIFY2(read < -60, qPrintable(QString::number(read)));
}

void TestNoiseFile::flags()
{
    // 10 s of noise, 4 s driven past full scale, 4 s of digital zero, 2 s of noise.
    QVERIFY(writeSound(file("flags.wav"), 20, kRate, [](double t, double gaussian) {
        // An RMS of twice full scale puts some six samples in ten past it, so each interval in
        // this stretch is sure to hold some.
        if (t >= 10 && t < 14)
            return gaussian * 2.0;
        // Exact zeros, since the silent flag is for digital zero and not for weak noise.
        if (t >= 14 && t < 18)
            return 0.0;
        return gaussian * 0.01;
    }));
    const NoiseRecording recording = recordingOf(file("flags.wav"));
    int clipped = 0;
    int silent = 0;
    for (const PowerReading &r : recording.readings) {
        // The flags are added as 0 or 1, so each sum counts readings. Both stretches last 4 s, or
        // 8 intervals of 0.5 s, and begin and end on interval borders.
        clipped += r.clipped;
        silent += r.silent;
    }
    QCOMPARE(clipped, 8);
    QCOMPARE(silent, 8);
    NoiseQuestion question;
    question.mode = NoiseMode::Marked;
    // The cold stretch lies in the plain noise and the sun stretch covers the overdriven seconds,
    // so the warning can come from the sun's side alone.
    question.cold = "1-9";
    question.sun = "10-14";
    const NoiseAnswer answer = answerOf(recording, question);
    // This warning may stand anywhere among the lines, whereas the one for silence below is
    // expected last.
    QVERIFY(std::find(answer.lines.begin(), answer.lines.end(), "Перегрузка: отсчёты на полной шкале, цифра неверна")
            != answer.lines.end());
    // Ends short of 18 s, where the noise returns.
    question.sun = "14-17.9";
    const NoiseAnswer quiet = answerOf(recording, question);
    QCOMPARE(quiet.lines.back(), "Тишина: цифровой ноль, цифра неверна");
}

void TestNoiseFile::refused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("no sound") << "text" << "not.wav は読める音のファイル（WAV、FLAC など）ではありません";
    QTest::newRow("empty") << "empty" << "not.wav は空です";
    QTest::newRow("shorter than two intervals") << "short"
                                                 << "not.wav は 0.90 秒で、区間 0.50 秒の 2 つ分より短いので読めません";
    // The rate of 8000 Hz leaves room up to 4000 Hz, and the test asks for a band up to 5000 Hz.
    QTest::newRow("a band past the half rate") << "band" << "帯域の上端が標本化周波数の半分（4000 Hz）を超えています";
    // A header's claim would size the buffers: refused before a sample is read.
    const QString rate = "not.wav の標本化周波数 2000000000 Hz は音のファイルのものではありません（768000 Hz まで）";
    QTest::newRow("a WAV claiming 2 GHz") << "wav 2 GHz" << rate;
    QTest::newRow("a WAV claiming 800 kHz") << "wav 800 kHz"
                                            << "not.wav の標本化周波数 800000 Hz は音のファイルのものではありません（768000 Hz まで）";
    QTest::newRow("an AU header claiming 2 GHz") << "au 2 GHz" << rate;
}

void TestNoiseFile::refused()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // The same name serves for each kind, and the expected messages start with this bare name,
    // without the folder.
    const QString path = file("not.wav");
    // Least significant byte first, as RIFF has its numbers: 800000 is 0x000C3500 and becomes 00
    // 35 0C 00.
    const auto little = [](quint32 v, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out += char((v >> (8 * i)) & 0xff);
        return out;
    };
    // Most significant byte first, as the AU header has them. The length is given explicitly
    // because the numbers contain zero bytes, at which a C string would end.
    const auto big = [](quint32 v) {
        const char bytes[4]{char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
        return QByteArray(bytes, 4);
    };
    // The kinds ending in "Hz" are the forged headers. Kind "text" keeps the CSV bytes, which no
    // branch below replaces.
    if (kind == "text" || kind.endsWith("Hz")) {
        QByteArray bytes = "time_s,power_db\n0,1\n";
        const quint32 claimed = kind == "wav 800 kHz" ? 800000 : 2000000000;
        // The RIFF size is 36 + 4000, the 44-byte header without its first 8 bytes plus the data.
        // With one byte a sample in one channel the byte rate equals the sample rate, so the claim
        // is written twice. In unsigned 8-bit PCM 0x80 is the middle, that is silence.
        if (kind.startsWith("wav")) // 8-bit mono PCM, 4000 samples
            bytes = "RIFF" + little(36 + 4000, 4) + "WAVEfmt " + little(16, 4) + little(1, 2) + little(1, 2)
                    + little(claimed, 4) + little(claimed, 4) + little(1, 2) + little(8, 2) + "data"
                    + little(4000, 4) + QByteArray(4000, char(0x80));
        if (kind == "au 2 GHz") // a 24-byte header, 8-bit linear, mono, 2e9 Hz
            bytes = ".snd" + big(24) + big(4000) + big(2) + big(2000000000) + big(1) + QByteArray(4000, '\0');
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(bytes);
    } else {
        // 0.9 s is just under two intervals of 0.5 s. The 2 s for the band kind are long enough,
        // so its band is what gets refused.
        QVERIFY(writeSound(path, kind == "empty" ? 0 : kind == "short" ? 0.9 : 2, kRate,
                           [](double, double gaussian) { return 0.01 * gaussian; }));
    }
    const Outcome<NoiseRecording> read
        = readNoiseFile(str(path), 0.5, kind == "band" ? std::optional(AudioBand{300, 5000}) : std::nullopt);
    QVERIFY(std::holds_alternative<CheckMessage>(read));
    QCOMPARE(QString::fromStdString(std::get<CheckMessage>(read).text), message);
}

void TestNoiseFile::noFileToRead_data()
{
    // These kinds expect an exception rather than a CheckMessage, its text being the full path
    // followed by the reason. For "missing" nothing is created.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << " を読めません（No such file or directory）";
    QTest::newRow("a folder") << "folder" << " は普通のファイルではありません（フォルダーです）";
    QTest::newRow("a link to itself") << "loop" << " を読めません（Too many levels of symbolic links）";
    QTest::newRow("not to be read") << "no access" << " を読めません（Permission denied）";
    // A FIFO no one writes to: refused at once, not waited on for ever.
    QTest::newRow("a FIFO") << "fifo" << " は普通のファイルではありません（FIFO です）";
}

void TestNoiseFile::noFileToRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = file("sun.wav");
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    // The owner may read and write the FIFO, so permissions cannot be what refuses it.
    if (kind == "fifo")
        QVERIFY(::mkfifo(path.toLocal8Bit().constData(), 0600) == 0);
    // Following the link leads back to itself, which the system reports as too many levels.
    if (kind == "loop")
        QVERIFY(QFile::link(path, path));
    if (kind == "no access") {
        // Permission bits do not hold root back, so the row could not fail as expected under that
        // user.
        if (::geteuid() == 0)
            QSKIP("root reads a file whatever its mode");
        QVERIFY(writeSound(path, 2, kRate, [](double, double gaussian) { return 0.01 * gaussian; }));
        // Takes away the owner's read permission. The folder can still be removed afterwards,
        // since deleting a file depends on the folder's permissions.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    try {
        readNoiseFile(str(path), 0.5, std::nullopt);
        // Reached if the reader returns normally, even with a CheckMessage, so a refusal of the
        // wrong sort fails too.
        QFAIL("no exception");
    } catch (const Exception &error) {
        QCOMPARE(QString::fromStdString(error.message()), path + reason);
    }
}

void TestNoiseFile::stoppedKeepsWhatWasRead()
{
    QVERIFY(writeSound(file("long.wav"), 60, kRate, steps));
    // The callback is told the share read and ends the read by returning false, here from one half
    // on.
    const Outcome<NoiseRecording> read
        = readNoiseFile(str(file("long.wav")), 0.5, std::nullopt, [](double share) { return share < 0.5; });
    const NoiseRecording &recording = std::get<NoiseRecording>(read);
    QVERIFY(recording.stopped);
    // A full read would give 120 readings and an exact half 60. The lower bound leaves a small
    // margin, and the upper one asks that the read did end early.
    QVERIFY(recording.readings.size() >= 55 && recording.readings.size() < 120);
}

void TestNoiseFile::notesBesideTheReport_data()
{
    QTest::addColumn<int>("cutAtS"); // 0 for the whole file
    QTest::addColumn<QString>("sun");
    QTest::addColumn<QStringList>("notes");
    // The seconds named are those really present in the file, not the 80 that the header claims.
    const QString cut = "録音のファイルはヘッダーが示すより短く、途中で切れています: 読めた 50.0 秒を使います";
    QTest::newRow("a whole file") << 0 << "25-35" << QStringList{};
    QTest::newRow("a file cut short") << 50 << "25-35" << QStringList{cut};
    QTest::newRow("a stretch past the end")
        << 0 << "25-95" << QStringList{"太陽の区間 25.0-95.0 秒は録音（0-80.0 秒）の外にはみ出しています: 中の読み取りだけを使います"};
    // The sun stretch ends at 60 s, inside the claimed 80 s but past the 50 s read, so it must be
    // judged by what was read. The order counts as well: the cut comes first.
    QTest::newRow("both") << 50 << "25-60"
                          << QStringList{cut, "太陽の区間 25.0-60.0 秒は録音（0-50.0 秒）の外にはみ出しています: 中の読み取りだけを使います"};
}

void TestNoiseFile::notesBesideTheReport()
{
    QFETCH(int, cutAtS);
    QFETCH(QString, sun);
    QFETCH(QStringList, notes);
    // 80 s take 1280000 bytes after the header; a cut at 50 s leaves 44 + 800000.
    QVERIFY(writeSound(file("steps.wav"), 80, kRate, steps));
    // 16-bit mono after a 44-byte header: the header still claims 80 s.
    if (cutAtS > 0)
        QVERIFY(QFile::resize(file("steps.wav"), 44 + cutAtS * kRate * 2));
    NoiseQuestion question;
    question.mode = NoiseMode::Marked;
    // Lies within the first cold stretch and before the cut in each row, so it brings no note of
    // its own.
    question.cold = "5-15";
    question.sun = str(sun);
    QStringList said;
    for (const std::string &note : answerOf(recordingOf(file("steps.wav")), question).notes)
        said << QString::fromStdString(note);
    // Compares the full list, so a missing, additional or reordered note fails; the whole file
    // must give none.
    QCOMPARE(said, notes);
}

// Runs the tests without creating an application object. The moc file is included below because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_APPLESS_MAIN(TestNoiseFile)
#include "tst_noisefile.moc"
