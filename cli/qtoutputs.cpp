// The command outputs through Qt's painter, socket and SQL.
#include "cli/qtoutputs.h"

#include "audio/noisefile.h"
#include "audio/soundcard.h"
#include "fetch/fluxfetch.h"

#include "journal/logcsv.h"
#include "journal/measurementlog.h"
#include "render/dishfitdrawing.h"
#include "render/guisession.h"
#include "render/picturefile.h"
#include "render/profiledrawing.h"
#include "render/ribtemplatedrawing.h"
#include "runtime/drawingformat.h"
#include "runtime/exceptions.h"
#include "station/hamlibrotator.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSize>
#include <QString>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

// The commands have checked the name: PNG or SVG.
DrawingFormat pictureFormatOf(const std::string &path)
{
    // Everything that is not PNG becomes SVG: dish.png gives Png, dish.svg gives Svg, and a .pdf
    // name would be written as SVG too. The check of the name in the command is what keeps that
    // from happening.
    return drawingFormatOf(path) == DrawingFormat::Png ? DrawingFormat::Png : DrawingFormat::Svg;
}

// Each method makes its own GuiSession before it draws and keeps it to the end of the call, since
// Qt needs a GUI application to paint text. Nothing is kept between calls.
class QtDrawings : public DrawingOutputs
{
public:
    void writeRibTemplate(const RibTemplate &rib, const std::string &paper, const std::string &path) const override
    {
        const GuiSession session;
        const QString file = QString::fromStdString(path);
        // The paper counts only for PDF, and any text other than letter means A4. Every other file
        // name gives an SVG.
        if (drawingFormatOf(path) == DrawingFormat::Pdf)
            writeRibTemplatePdf(rib, paper == "letter" ? Paper::Letter : Paper::A4, file);
        else
            writeRibTemplateSvg(rib, file);
    }

    void writeProfile(const DishProfile &profile, const std::string &path) const override
    {
        const GuiSession session;
        savePicture(QString::fromStdString(path), pictureFormatOf(path), QSize(960, 640),
                    QStringLiteral("Профиль параболы"),
                    [&](QPainter &painter, const QRectF &target) { drawProfile(painter, profile, target); });
    }

    void writeDishFit(const DishFit &fit, const std::string &path) const override
    {
        const GuiSession session;
        savePicture(QString::fromStdString(path), pictureFormatOf(path), QSize(960, 560),
                    QStringLiteral("Параболоид по точкам"),
                    [&](QPainter &painter, const QRectF &target) { drawDishFit(painter, fit, target); });
    }
};

// The log is opened anew for each call and closed when the call ends, for writing only when
// saving, so the object holds no connection of its own.
class SqlLog : public LogOutputs
{
public:
    void saveToLog(const SeriesResult &series, const std::vector<SeriesReading> &readings,
                   const std::string &note) const override
    {
        LogRecord entry = logRecordOf(series, readings);
        // The note is not part of what logRecordOf is given, so it has to be set before the record
        // is saved.
        entry.note = note;
        MeasurementLog(measurementLogPath(), MeasurementLog::Access::Write).save(entry);
    }

    std::vector<std::string> logTable(std::optional<Band> band) const override
    {
        // The temporary log lives until the whole expression is done, so it is still open while
        // the lines are made from its records.
        return logTableLines(MeasurementLog(measurementLogPath(), MeasurementLog::Access::Read).records(band, false));
    }

    std::string logCsv(std::optional<Band> band) const override
    {
        // The leading :: is needed: inside the class the plain name finds this method, which hides
        // the free function.
        return ::logCsv(MeasurementLog(measurementLogPath(), MeasurementLog::Access::Read).records(band, false));
    }
};

} // namespace

class CurlNetwork : public NetworkOutputs
{
public:
    FluxFetch fetchFlux(const std::vector<std::string> &addresses,
                        const std::function<bool(const std::string &)> &usable,
                        const FluxFetchSettings &settings) const override
    {
        // Without the :: this would call itself with the same arguments and never return. The same
        // holds for readNoiseFile and listenRtlTcp below.
        return ::fetchFlux(addresses, usable, settings);
    }
};

class SndfileSound : public SoundOutputs
{
public:
    Outcome<NoiseRecording> readNoiseFile(const std::string &path, double intervalS,
                                          std::optional<AudioBand> band) const override
    {
        return ::readNoiseFile(path, intervalS, band);
    }

    NoiseRecording listenSoundCard(const std::optional<std::string> &device, double intervalS,
                                   std::optional<AudioBand> band, double seconds,
                                   const std::function<bool()> &stopRequested,
                                   const std::function<void(const std::vector<PowerReading> &)> &read) const override
    {
        // Qt Multimedia needs an application and its event loop, which a command has not.
        static int argc = 1;
        // QCoreApplication keeps referring to argc and argv for as long as it lives, so they are
        // static. name is an array because argv wants writable characters, which a string literal
        // is not.
        static char name[] = "zorvan-calc";
        static char *argv[] = {name, nullptr};
        // An application is made only where none exists yet, as Qt allows just one. Declared
        // before the meter, the loop and the timer, it is destroyed after them.
        std::unique_ptr<QCoreApplication> own;
        if (!QCoreApplication::instance())
            own = std::make_unique<QCoreApplication>(argc, argv);
        // This comes before the default input is asked for, so that a machine without inputs gets
        // a clear message and not an input with an empty name.
        if (SoundCardMeter::inputNames().isEmpty())
            throw Exception("録音できる音の入力がありません");
        const QString input
            = device ? QString::fromStdString(*device) : QMediaDevices::defaultAudioInput().description();
        NoiseRecording recording;
        // The callback keeps references to recording and read, so recording is declared first and
        // outlives the meter. Each batch is stored before it is passed on to the caller.
        SoundCardMeter meter(
            [&recording, &read](const std::vector<PowerReading> &readings) {
                recording.readings.insert(recording.readings.end(), readings.begin(), readings.end());
                if (read)
                    read(readings);
            },
            nullptr);
        if (const std::optional<QString> failure = meter.start(input, intervalS, band))
            throw Exception(failure->toStdString());
        // The rate and the bandwidth are asked for only after start has succeeded with the chosen
        // input and band.
        recording.rateHz = meter.rateHz();
        recording.intervalS = intervalS;
        recording.bandwidthHz = meter.bandwidthHz();
        QEventLoop loop;
        QTimer tick;
        // The loop has no end of its own; this timer ends it, within about 50 ms of a stop request
        // or of enough readings. For 10 s at 0.5 s an interval, the 20th reading makes 20 * 0.5 >=
        // 10 and quits.
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (stopRequested && stopRequested())
                recording.stopped = true;
            if (recording.stopped || double(recording.readings.size()) * intervalS >= seconds)
                loop.quit();
        });
        tick.start(50);
        loop.exec();
        meter.stop();
        // Readings come in batches and the timer looks only now and then, so there may be more
        // than asked: 23 read for 10 s at 0.5 s are cut to 20. Rounding matters because 0.3 / 0.1
        // falls just below 3 in floating point and would be truncated to 2. A stopped recording
        // keeps what it has.
        const auto asked = std::size_t(std::llround(seconds / intervalS));
        if (!recording.stopped && recording.readings.size() > asked)
            recording.readings.resize(asked);
        return recording;
    }
};

class HamlibRotators : public RotatorOutputs
{
public:
    std::unique_ptr<Rotator> openRotator(const RotatorAddress &address,
                                         std::chrono::milliseconds timeout) const override
    {
        // The caller owns the rotator returned, and dropping it ends its use.
        return openHamlibRotator(address, timeout);
    }
};

class RtlTcpReceivers : public ReceiverOutputs
{
public:
    RtlTcpListening listenRtlTcp(const RtlTcpSettings &settings, const std::function<bool()> &stopRequested,
                                 const std::function<void(const std::vector<PowerReading> &)> &read) const override
    {
        return ::listenRtlTcp(settings, stopRequested, read);
    }
};

// The outputs are built once, on the first call, and live until the program ends, so callers may
// keep the reference, and the module's entry may hand out its address. outputs is declared last
// because it is put together from the six objects before it.
const CommandOutputs &qtOutputs()
{
    static const QtDrawings drawings;
    static const SqlLog log;
    static const CurlNetwork network;
    static const SndfileSound sound;
    static const HamlibRotators rotators;
    static const RtlTcpReceivers receivers;
    static const CommandOutputs outputs{drawings, log, network, sound, rotators, receivers};
    return outputs;
}
