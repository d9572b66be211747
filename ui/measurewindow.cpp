// The measurement window: it reads its fields, starts the run's threads and shows what comes
// back; the report and the log are the command's (station/measurementfields.h).
#include "ui/measurewindow.h"

#include "audio/soundcard.h"
#include "journal/measurementlog.h"
#include "journal/measurementlogpath.h"
#include "render/noisestrip.h"
#include "runtime/exceptions.h"
#include "settings/inifile.h"
#include "settings/receiversettings.h"
#include "settings/rotatorsettings.h"
#include "station/rtltcpfields.h"
#include "ui/dialogs.h"
#include "ui/formlayout.h"
#include "ui/pictureview.h"
#include "ui/reportbox.h"
#include "ui/toolwindowframe.h"
#include "ui/windowchannel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// How long one call to the rotator may take.
constexpr std::chrono::milliseconds kCallTimeout{2000};

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// "1  2027-01-02T10:00:05Z  6.86 db": a cycle's reading as the list shows it.
QString readingLine(std::size_t index, const CycleReading &cycle)
{
    char line[96];
    // A line longer than the buffer is cut by snprintf and still ends in a null character, so
    // text() reads within bounds.
    std::snprintf(line, sizeof line, "%zu  %s  %.2f db", index, isoTimeWithSeconds(cycle.at).c_str(),
                  cycle.step.sunNoiseDb);
    return QString::fromUtf8(line);
}

} // namespace

MeasureWindow::MeasureWindow(Dialogs &dialogs, const MathLibrary &math, Page page, QWidget *parent)
    : QDialog(parent),
      input(new QComboBox(this)),
      receiver(new QLineEdit(this)),
      loMhz(new QLineEdit(this)),
      rateHz(new QLineEdit(this)),
      gainDb(new QLineEdit(this)),
      cycles(new QLineEdit(QStringLiteral("5"), this)),
      dwell(new QLineEdit(QStringLiteral("10"), this)),
      settle(new QLineEdit(QStringLiteral("2"), this)),
      coldOffset(new QLineEdit(QStringLiteral("15"), this)),
      scan(new QCheckBox(QStringLiteral("С&кан Солнца"), this)),
      scanDwell(new QLineEdit(QStringLiteral("1"), this)),
      antenna(new QLabel(QStringLiteral("Антенна AZ= — EL= —"), this)),
      target(new QLabel(QStringLiteral("Цель AZ= — EL= —"), this)),
      status(new QLabel(this)),
      chart(new PictureView(
          this,
          [this](QPainter &painter, const QRectF &area) {
              // Both lists are built anew at each paint from powers_ and cycles_. The run's
              // reports append to these through the window's channel, on the thread that also
              // paints, so no lock is needed.
              std::vector<PowerReading> shown;
              for (const TimedPower &reading : powers_)
                  shown.push_back({reading.atS, reading.powerDb, reading.clipped, false});
              std::vector<StripStretch> stretches;
              for (const CycleReading &cycle : cycles_) {
                  // Each finished cycle gives two stretches, the cold sky (false) and the Sun
                  // (true): three cycles make six. A cycle still under way has none until it is
                  // reported.
                  stretches.push_back({cycle.step.cold.fromS, cycle.step.cold.toS, false});
                  stretches.push_back({cycle.step.sun.fromS, cycle.step.sun.toS, true});
              }
              drawNoiseStrip(painter, shown, stretches, std::nullopt, area);
          },
          QSize(480, 200))),
      readings(new QPlainTextEdit(this)),
      report(new QPlainTextEdit(this)),
      startButton(new QPushButton(QStringLiteral("С&тарт"), this)),
      stopButton(new QPushButton(QStringLiteral("Сто&п"), this)),
      seriesButton(new QPushButton(QStringLiteral("В &серию"), this)),
      logButton(new QPushButton(QStringLiteral("Сохранить в &журнал"), this)),
      dialogs_(dialogs),
      math_(math),
      page_(std::move(page)),
      channel_(std::make_shared<WindowChannel>(this)),
      meter_(new SoundCardMeter(
          [this](const std::vector<PowerReading> &readings) {
              // Sound readings that come while there is no run are dropped. That happens at the
              // start, as startRun() starts the meter before it makes the thread, and after
              // runEnded() has reset it.
              if (thread_)
                  thread_->arrive(readings);
          },
          this))
{
    frameToolWindow(this, QStringLiteral("Измерение"), QSize(860, 720));
    // rtl_tcp first, then the sound inputs there are.
    input->addItem(QStringLiteral("rtl_tcp"));
    // The order matters: startRun() takes index 0 for rtl_tcp and passes the text of any other
    // item to the meter as the name of the input.
    input->addItems(SoundCardMeter::inputNames());
    const ReceiverSettings kept = readReceiverSettings(IniFile(page_.settingsPath));
    receiver->setText(text(kept.address));
    loMhz->setText(text(kept.loMhz));
    rateHz->setText(text(kept.rateHz));
    gainDb->setText(text(kept.gainDb));
    receiver->setPlaceholderText(QStringLiteral("localhost:1234"));
    loMhz->setPlaceholderText(QStringLiteral("0"));
    rateHz->setPlaceholderText(QStringLiteral("2400000"));
    gainDb->setPlaceholderText(QStringLiteral("авто"));
    // The choice of input and the scan box are not among these fields, so a new window opens on
    // rtl_tcp with the scan off.
    if (page_.memory)
        keepFields(*page_.memory, QStringLiteral("measure"),
                   {{"receiver", receiver},
                    {"lo", loMhz},
                    {"rate", rateHz},
                    {"gain", gainDb},
                    {"cycles", cycles},
                    {"dwell", dwell},
                    {"settle", settle},
                    {"coldOffset", coldOffset},
                    {"scanDwell", scanDwell}});
    status->setWordWrap(true);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QPlainTextEdit *box : {readings, report}) {
        box->setReadOnly(true);
        makeReportBox(box);
    }
    report->setLineWrapMode(QPlainTextEdit::NoWrap);

    QFormLayout *receiverRows = fieldRows({{"rtl_tcp", receiver, "sdr.local:12345"},
                                           {"Гетеродин, MHz", loMhz, "100000.000"},
                                           {"Выборка, Hz", rateHz, "3200000"},
                                           {"Усиление, дБ", gainDb, "00.0"}},
                                          this, [] {});
    QFormLayout *runRows = fieldRows({{"Циклов", cycles, "0000"},
                                      {"Замер, с", dwell, "0000.0"},
                                      {"Успокоение, с", settle, "0000.0"},
                                      {"Сдвиг хол. неба, гр", coldOffset, "00.0"},
                                      {"Замер скана, с", scanDwell, "0000.0"}},
                                     this, [] {});
    auto *fields = new QHBoxLayout;
    fields->addLayout(receiverRows);
    fields->addSpacing(24);
    fields->addLayout(runRows);
    fields->addStretch(1);
    auto *controls = new QHBoxLayout;
    controls->addWidget(input);
    controls->addWidget(scan);
    controls->addStretch(1);
    controls->addWidget(startButton);
    controls->addWidget(stopButton);
    auto *places = new QHBoxLayout;
    places->addWidget(antenna);
    places->addSpacing(24);
    places->addWidget(target);
    places->addStretch(1);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(readings, 1);
    boxes->addWidget(report, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(seriesButton);
    bottom->addWidget(logButton);
    auto *layout = new QVBoxLayout(scrolledContent(this));
    layout->addLayout(fields);
    layout->addLayout(controls);
    layout->addLayout(places);
    layout->addWidget(status);
    layout->addWidget(chart, 2);
    layout->addLayout(boxes, 1);
    layout->addLayout(bottom);

    noDefaultButton(this);
    // Until a run starts there is nothing to stop, pass on or save. startRun() and runEnded()
    // switch these buttons from here on.
    stopButton->setEnabled(false);
    seriesButton->setEnabled(false);
    logButton->setEnabled(false);
    connect(startButton, &QPushButton::clicked, this, [this] { startRun(); });
    connect(stopButton, &QPushButton::clicked, this, [this] {
        // This asks the thread to stop and changes nothing in the window. The buttons change in
        // runEnded(), once the thread reports its end, so Start stays disabled in between.
        if (thread_)
            thread_->stop();
    });
    connect(seriesButton, &QPushButton::clicked, this, [this] {
        // The series gets the readings of the raw result, not the computed series, so this works
        // even where runEnded() could show no more than a message.
        if (result_ && page_.toSeries)
            page_.toSeries(measuredReadings(*result_), measurementNote("", *result_));
    });
    connect(logButton, &QPushButton::clicked, this, [this] { saveToLog(); });
}

MeasureWindow::~MeasureWindow()
{
    // Waiting reports hold this. The channel must close before the members are destroyed, or a
    // report from a thread still ending could touch a window half gone.
    channel_->close();
}

void MeasureWindow::startRun()
{
    // The settings are read at each start, so a rotator changed since the window opened is taken
    // up. Every check comes before the clearing further down: a refused start leaves the former
    // run's report and chart on the screen.
    const Outcome<RotatorChoice> chosen = readRotatorChoice(readRotatorSettings(IniFile(page_.settingsPath)));
    if (const auto *problem = std::get_if<CheckMessage>(&chosen)) {
        dialogs_.showMessage(text(problem->text));
        return;
    }
    // Starts from a copy of the page's station and replaces the fields this window has; the
    // others, such as the frequency, stay the page's.
    MeasurementFields fields = page_.station;
    fields.cycles = cycles->text().trimmed().toStdString();
    fields.dwell = dwell->text().trimmed().toStdString();
    fields.settle = settle->text().trimmed().toStdString();
    fields.coldOffset = coldOffset->text().trimmed().toStdString();
    fields.scan = scan->isChecked();
    fields.scanDwell = scanDwell->text().trimmed().toStdString();
    const Outcome<MeasurementSetup> read = readMeasurementFields(fields, std::get<RotatorChoice>(chosen));
    if (const auto *problem = std::get_if<CheckMessage>(&read)) {
        dialogs_.showMessage(text(problem->text));
        return;
    }
    // Kept as a member because runEnded() needs the setup the run began with, whatever has been
    // typed into the fields meanwhile.
    setup_ = std::get<MeasurementSetup>(read);
    std::optional<RtlTcpSettings> sdr;
    // For a sound input sdr stays empty, and the readings reach the thread through the meter's
    // callback instead. Both inputs get the same interval from the setup.
    if (input->currentIndex() == 0) {
        const Outcome<RtlTcpSettings> tuned = readRtlTcpFields(
            {receiver->text().trimmed().toStdString(), fields.freq, loMhz->text().trimmed().toStdString(),
             rateHz->text().trimmed().toStdString(), gainDb->text().trimmed().toStdString(), "", ""},
            setup_->intervalS, 1e9);
        if (const auto *problem = std::get_if<CheckMessage>(&tuned)) {
            dialogs_.showMessage(text(problem->text));
            return;
        }
        sdr = std::get<RtlTcpSettings>(tuned);
    } else if (const std::optional<QString> failure = meter_->start(input->currentText(), setup_->intervalS, {})) {
        // Starting the meter is the last check that can refuse, so no later return leaves it
        // running without a measurement.
        dialogs_.showMessage(*failure);
        return;
    }
    // From here the run goes ahead. All that belongs to the former one is dropped together,
    // including logged_, or the new result would be taken for one already saved.
    powers_.clear();
    cycles_.clear();
    result_.reset();
    measured_.reset();
    logged_ = false;
    readings->clear();
    report->clear();
    status->setText(QStringLiteral("Поворот…"));
    // Start stays disabled until runEnded(), which keeps a second press from replacing thread_ and
    // setup_ in the middle of a run.
    startButton->setEnabled(false);
    stopButton->setEnabled(true);
    seriesButton->setEnabled(false);
    logButton->setEnabled(false);
    // Reports come back through the window's channel, and none reaches a window gone.
    MeasurementThread::Post post
        = [channel = channel_](std::function<void()> report) { channel->post(std::move(report)); };
    // The callbacks may hold this because they are run through the channel, which the destructor
    // closes. Called straight from the measuring thread, they would touch widgets off the window's
    // thread.
    MeasurementThreadReports reports{
        {[this](const std::string &step) { status->setText(text(step)); },
         [this](const TimedPower &reading) {
             powers_.push_back(reading);
             chart->update();
         },
         [this](const RotatorPosition &aimed) { target->setText(text(positionLine("Цель", aimed))); },
         [this](const CycleReading &cycle) {
             // The cycle is stored before its line is made, so size() is its number counted from
             // one: the first cycle is listed as 1.
             cycles_.push_back(cycle);
             readings->appendPlainText(readingLine(cycles_.size(), cycle));
             chart->update();
         }},
        [this](const RotatorPosition &at) { antenna->setText(text(positionLine("Антенна", at))); },
        [this](const MeasurementResult &result) { runEnded(result); },
    };
    // Made last, after the lists and boxes are cleared, so that no early report of the new run is
    // wiped out with the old one.
    thread_ = std::make_unique<MeasurementThread>(setup_->plan, sdr, page_.open, kCallTimeout, std::move(post),
                                                  std::move(reports));
}

void MeasureWindow::runEnded(const MeasurementResult &result)
{
    // The meter stops first, since its callback uses thread_. It is stopped after an rtl_tcp run
    // as well, though it wasn't started for that one. This method comes in as a report through the
    // channel, not as a direct call from the measuring thread, so it can destroy that thread's
    // object.
    meter_->stop();
    thread_.reset();
    result_ = result;
    startButton->setEnabled(true);
    stopButton->setEnabled(false);
    // An empty end means the run went through to its finish; otherwise it holds the text to show.
    status->setText(result.end.empty() ? QStringLiteral("Измерение закончено") : text(result.end));
    // One finished cycle is enough, so a run stopped early can still hand over what it measured.
    seriesButton->setEnabled(!result.cycles.empty());
    // The flux is asked for now, at the end of the run, while the setup is the one stored at its
    // start.
    const Outcome<MeasuredSeries> measured
        = measuredSeries(*setup_, result, page_.flux(), page_.station.freq, nullptr, math_);
    // With a message in place of a series, measured_ stays empty and the log button stays
    // disabled, as startRun() left it.
    if (const auto *message = std::get_if<CheckMessage>(&measured)) {
        showReport(report, text(message->text), true);
        return;
    }
    measured_ = std::get<MeasuredSeries>(measured);
    showReport(report, reportText(measured_->lines), false);
    // The calculation may give report lines without a series; the report is then shown, but there
    // is nothing to log.
    logButton->setEnabled(measured_->series.has_value());
}

void MeasureWindow::saveToLog()
{
    // The same conditions that enable the button, tested again because the lines below dereference
    // all three.
    if (!measured_ || !measured_->series || !result_)
        return;
    // The button stays enabled after a save, so a second press ends here and adds no duplicate
    // record.
    if (logged_) {
        status->setText(QStringLiteral("Уже в журнале."));
        return;
    }
    LogRecord entry = logRecordOf(*measured_->series, measured_->readings);
    entry.note = measurementNote("", *result_);
    try {
        MeasurementLog(measurementLogPath(), MeasurementLog::Access::Write).save(entry);
    } catch (const Exception &error) {
        dialogs_.showError(text(defaultErrorText(error)));
        // logged_ is still false at this point, so the user can press the button again after a
        // failed save.
        return;
    }
    logged_ = true;
    status->setText(QStringLiteral("Сохранено в журнал."));
}
