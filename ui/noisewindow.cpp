// The noise meter window: a file read off the window's thread or the sound card live, the strip
// chart with its marks, and the answers of calc/noisemeter.h shown and sent to the series.
#include "ui/noisewindow.h"

#include "audio/noisefile.h"
#include "audio/soundcard.h"
#include "calc/utctime.h"
#include "runtime/exceptions.h"
#include "settings/receiversettings.h"
#include "station/rtltcpfields.h"
#include "render/noisestrip.h"
#include "ui/backgroundwork.h"
#include "ui/dialogs.h"
#include "ui/formlayout.h"
#include "ui/giventext.h"
#include "ui/livereceiver.h"
#include "ui/pictureview.h"
#include "ui/reportbox.h"
#include "ui/toolwindowframe.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <tuple>

namespace {

// The input list's last entry, the SDR's server.
constexpr const char *kRtlTcpInput = "rtl_tcp";

} // namespace

// Collects noise power readings from a file, a sound input or an rtl_tcp server into recording_
// and has answerNoise() work on them. openFile() replaces the recording as a whole through
// showRecording(), while toggleLive() starts or stops a live source whose callbacks append to it.
// A finished recording goes to answer(), which writes the report and keeps answer_ for the chart's
// marks and the series button. answer_ belongs to the present recording_ and is reset when that is
// replaced by a new one, or old marks would be drawn over new readings.
NoiseWindow::NoiseWindow(Dialogs &dialogs, Page page, QWidget *parent)
    : QDialog(parent),
      input(new QComboBox(this)),
      receiverFields(new QWidget(this)),
      receiverAddress(new QLineEdit(receiverFields)),
      receiverMhz(new QLineEdit(receiverFields)),
      receiverLoMhz(new QLineEdit(receiverFields)),
      receiverRate(new QLineEdit(receiverFields)),
      receiverGain(new QLineEdit(receiverFields)),
      interval(new QLineEdit(QStringLiteral("0.5"), this)),
      band(new QLineEdit(this)),
      start(new QLineEdit(this)),
      cold(new QLineEdit(this)),
      sun(new QLineEdit(this)),
      fileButton(new QPushButton(QStringLiteral("&Файл…"), this)),
      liveButton(new QPushButton(QStringLiteral("С&тарт"), this)),
      markedButton(new QPushButton(QStringLiteral("По &отметкам"), this)),
      stepsButton(new QPushButton(QStringLiteral("Сту&пени"), this)),
      driftButton(new QPushButton(QStringLiteral("&Дрейф"), this)),
      seriesButton(new QPushButton(QStringLiteral("В &серию"), this)),
      status(new QLabel(this)),
      chart(new PictureView(
          this,
          [this](QPainter &painter, const QRectF &target) {
              // Each step gives two stretches, the cold one and then the sun's, told apart by the
              // flag: two steps make four. Without an answer the strip is drawn from the readings
              // alone, with neither stretches nor drift.
              std::vector<StripStretch> stretches;
              if (answer_) {
                  for (const NoiseStep &step : answer_->steps) {
                      stretches.push_back({step.cold.fromS, step.cold.toS, false});
                      stretches.push_back({step.sun.fromS, step.sun.toS, true});
                  }
              }
              drawNoiseStrip(painter, recording_.readings, stretches,
                             answer_ ? answer_->drift : std::optional<DriftFit>(), target);
          },
          QSize(480, 220))),
      report(new QPlainTextEdit(this)),
      dialogs_(dialogs),
      page_(std::move(page)),
      meter_(new SoundCardMeter(
          [this](const std::vector<PowerReading> &readings) {
              // Batches are only added at the end, so a new run has to begin with an emptied
              // recording_; toggleLive() sees to that.
              recording_.readings.insert(recording_.readings.end(), readings.begin(), readings.end());
              chart->update();
          },
          this)),
      receiver_(std::make_unique<LiveReceiver>(
          this,
          [this](const std::vector<PowerReading> &readings) {
              // The same for the receiver, with startReceiver() emptying the recording. What
              // gathers here serves the live chart: receiverEnded() puts the receiver's own
              // recording in its place.
              recording_.readings.insert(recording_.readings.end(), readings.begin(), readings.end());
              chart->update();
          },
          [this](const RtlTcpListening &listening) { receiverEnded(listening); }))
{
    frameToolWindow(this, QStringLiteral("Шумомер"), QSize(860, 640));
    const QStringList inputs = SoundCardMeter::inputNames();
    input->addItems(inputs);
    // Added after the sound inputs, so the list is never empty. On a machine without sound inputs
    // this entry becomes the chosen one by itself.
    input->addItem(QString::fromLatin1(kRtlTcpInput));
    if (inputs.isEmpty())
        status->setText(QStringLiteral("録音できる音の入力がありません。録音のファイルは「Файл…」で、"
                                       "SDR は「rtl_tcp」で開けます"));
    // The receiver's fields live in the settings file, written by startReceiver(), and are
    // therefore not among those given to keepFields() below.
    const ReceiverSettings kept = readReceiverSettings(IniFile(page_.settingsPath));
    receiverAddress->setText(QString::fromStdString(kept.address));
    receiverMhz->setText(QString::fromStdString(kept.skyMhz));
    receiverLoMhz->setText(QString::fromStdString(kept.loMhz));
    receiverRate->setText(QString::fromStdString(kept.rateHz));
    receiverGain->setText(QString::fromStdString(kept.gainDb));
    receiverAddress->setPlaceholderText(QStringLiteral("localhost:1234"));
    receiverLoMhz->setPlaceholderText(QStringLiteral("0"));
    receiverRate->setPlaceholderText(QStringLiteral("2400000"));
    receiverGain->setPlaceholderText(QStringLiteral("авто"));
    auto *receiverRows = new QFormLayout(receiverFields);
    receiverRows->setContentsMargins(0, 0, 0, 0);
    for (const auto &[caption, field, longest] :
         {std::tuple{"rtl_tcp", receiverAddress, "sdr.local:12345"},
          std::tuple{"Частота, MHz", receiverMhz, "100000.000"},
          std::tuple{"Гетеродин, MHz", receiverLoMhz, "100000.000"}, std::tuple{"Выборка, Hz", receiverRate, "3200000"},
          std::tuple{"Усиление, дБ", receiverGain, "00.0"}}) {
        fitFieldToText(field, QString::fromLatin1(longest));
        // The captions hold Cyrillic and are decoded as UTF-8. The width samples are plain ASCII,
        // for which Latin-1 is enough.
        receiverRows->addRow(QString::fromUtf8(caption), field);
    }
    const auto showReceiver = [this] { receiverFields->setVisible(receiverChosen()); };
    // Called once by hand: the list was filled before the connection is made, so no signal comes
    // for the entry already chosen.
    showReceiver();
    connect(input, &QComboBox::currentIndexChanged, this, showReceiver);
    band->setPlaceholderText(QStringLiteral("весь, или 300-2700"));
    start->setPlaceholderText(QStringLiteral("напр. 2025-02-16T10:00:00Z"));
    cold->setPlaceholderText(QStringLiteral("напр. 10-40"));
    sun->setPlaceholderText(QStringLiteral("напр. 60-90"));
    report->setReadOnly(true);
    makeReportBox(report);
    report->setLineWrapMode(QPlainTextEdit::NoWrap);
    status->setWordWrap(true);
    for (QLineEdit *field : {interval, band, cold, sun})
        fitFieldToText(field, QStringLiteral("00000-00000"));
    fitFieldToText(start, QStringLiteral("напр. 2025-02-16T10:00:00Z"));

    auto *source = new QHBoxLayout;
    source->addWidget(input, 1);
    source->addWidget(liveButton);
    source->addWidget(fileButton);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Вход"), source);
    fields->addRow(receiverFields);
    fields->addRow(QStringLiteral("Интервал, с"), interval);
    fields->addRow(QStringLiteral("Полоса, Hz"), band);
    fields->addRow(QStringLiteral("Начало UTC"), start);
    fields->addRow(QStringLiteral("Холод, с"), cold);
    fields->addRow(QStringLiteral("Солнце, с"), sun);
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(status);
    left->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(report, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(markedButton);
    buttons->addWidget(stepsButton);
    buttons->addWidget(driftButton);
    buttons->addStretch(1);
    buttons->addWidget(seriesButton);
    auto *layout = new QVBoxLayout(scrolledContent(this));
    layout->addLayout(top);
    layout->addWidget(chart, 1);
    layout->addLayout(buttons);
    seriesButton->setEnabled(false);

    if (page_.memory)
        keepFields(*page_.memory, QStringLiteral("noise"),
                   {{"interval", interval}, {"band", band}, {"start", start}, {"cold", cold}, {"sun", sun}});
    // The recording of an earlier window is shown once the report, the chart and the fields are
    // set up, because showRecording() ends in answer(), which reads the marks and writes to the
    // report.
    if (page_.kept && !page_.kept->readings.empty()) {
        const QString first = start->text();
        showRecording(*page_.kept, std::nullopt);
        start->setText(first);
    }

    connect(fileButton, &QPushButton::clicked, this, [this] { openFile(); });
    connect(liveButton, &QPushButton::clicked, this, [this] { toggleLive(); });
    connect(markedButton, &QPushButton::clicked, this, [this] { answer(NoiseMode::Marked); });
    connect(stepsButton, &QPushButton::clicked, this, [this] { answer(NoiseMode::Steps); });
    connect(driftButton, &QPushButton::clicked, this, [this] { answer(NoiseMode::Drift); });
    connect(seriesButton, &QPushButton::clicked, this, [this] {
        // Starting a live run resets answer_ without touching the button, so a click has to check
        // for an answer again before it reads from it.
        if (answer_ && !answer_->seriesReadings.empty())
            page_.toSeries(answer_->seriesReadings);
    });
}

// The copy goes out through the page's pointer, so what it points to must outlive the window.
// Closing during a live run keeps the readings that had arrived by then.
NoiseWindow::~NoiseWindow()
{
    // What was read stays for the session, as the fields do.
    if (page_.kept)
        *page_.kept = recording_;
}

bool NoiseWindow::receiverChosen() const
{
    // Compared by text and not by position, since the entry's index depends on how many sound
    // inputs there are.
    return input->currentText() == QLatin1String(kRtlTcpInput);
}

QStringList NoiseWindow::reportLines() const
{
    // An empty report gives a list of one empty line, not an empty list.
    return report->toPlainText().split('\n');
}

// Nothing comes back when the interval or the band cannot be read. The user has been told by then,
// so the callers just return.
std::optional<NoiseSettings> NoiseWindow::settings()
{
    const Outcome<NoiseSettings> read = readNoiseSettings(givenText(interval), givenText(band));
    if (const auto *message = std::get_if<CheckMessage>(&read)) {
        dialogs_.showMessage(QString::fromStdString(message->text));
        return std::nullopt;
    }
    return std::get<NoiseSettings>(read);
}

void NoiseWindow::showRecording(const NoiseRecording &recording, const std::optional<UtcTime> &first)
{
    recording_ = recording;
    answer_.reset();
    // With no time given, the start field keeps what was typed in it.
    if (first)
        start->setText(QString::fromStdString(isoTimeWithSeconds(*first)));
    // answer() returns early on an empty recording and leaves both answer_ and the button as they
    // are, so both are cleared before it is called.
    seriesButton->setEnabled(false);
    answer(NoiseMode::Summary);
}

void NoiseWindow::openFile()
{
    // Checked before the file is asked for, so that a mistyped interval shows up before the user
    // has picked anything.
    const std::optional<NoiseSettings> how = settings();
    if (!how)
        return;
    const QString path = dialogs_.askOpenFileName(
        QStringLiteral("Запись шума"),
        {QStringLiteral("Звук (*.wav *.flac *.ogg *.aiff *.au)"), QStringLiteral("Все (*)")});
    if (path.isEmpty())
        return;
    // With a source running, toggleLive() takes one of its stopping branches and returns, so this
    // call cannot start a recording.
    if (meter_->running() || receiver_->running())
        toggleLive();
    // Read off the window's thread; a cancel keeps what was read so far.
    auto read = std::make_shared<std::optional<Outcome<NoiseRecording>>>();
    // The reading function takes the path and the settings by value and touches no widget, as it
    // runs off the window's thread. Progress is counted in thousandths: a share of 0.25 is
    // reported as 250 of 1000. What progress() returns goes back to readNoiseFile().
    runWithProgress(
        this, QStringLiteral("Читаю %1…").arg(QFileInfo(path).fileName()),
        [read, file = path.toStdString(), how = *how](const DrawingProgress &progress) {
            *read = readNoiseFile(file, how.intervalS, how.band,
                                  [&progress](double share) { return progress(std::size_t(share * 1000), 1000); });
        },
        [this, read](const std::optional<std::string> &failure) {
            // This comes first because after a failure the optional may never have been filled,
            // and the double dereference below needs a value. The earlier recording stays on show,
            // as it does when the file is turned down with a message.
            if (failure) {
                dialogs_.showError(QString::fromStdString(*failure));
                return;
            }
            if (const auto *message = std::get_if<CheckMessage>(&**read)) {
                dialogs_.showMessage(QString::fromStdString(message->text));
                return;
            }
            const NoiseRecording &recording = std::get<NoiseRecording>(**read);
            // A cancelled reading is no error: its part of the file is shown and answered like a
            // whole one, with the status saying so.
            status->setText(recording.stopped ? QStringLiteral("途中で止めました: そこまでの読み取りを見せます")
                                              : QString());
            showRecording(recording, std::nullopt);
        });
}

void NoiseWindow::toggleLive()
{
    // Running sources are looked at before anything else, so the button stops whatever is on, even
    // if another input has been chosen since. The receiver is only asked to stop here: the
    // button's caption and the answer follow in receiverEnded().
    if (receiver_->running()) {
        receiver_->stop();
        status->setText(QStringLiteral("止めています…"));
        return;
    }
    // The sound card has no such later call, so its ending is finished here, summary included.
    if (meter_->running()) {
        meter_->stop();
        liveButton->setText(QStringLiteral("С&тарт"));
        status->setText(QStringLiteral("止めました: 読み取りは残っています"));
        answer(NoiseMode::Summary);
        return;
    }
    const std::optional<NoiseSettings> how = settings();
    if (!how)
        return;
    if (receiverChosen()) {
        startReceiver(*how);
        return;
    }
    // A start that fails returns before anything is replaced: the earlier recording, its answer
    // and the start time stay.
    if (const std::optional<QString> failure = meter_->start(input->currentText(), how->intervalS, how->band)) {
        dialogs_.showMessage(*failure);
        return;
    }
    // The rate and the bandwidth are asked of the meter after its start, together with an empty
    // list for the readings to come.
    recording_ = NoiseRecording{meter_->rateHz(), how->intervalS, meter_->bandwidthHz(), {}, false};
    answer_.reset();
    // The clock's time replaces whatever was typed, because answer() passes this field on as the
    // recording's start.
    start->setText(QString::fromStdString(isoTimeWithSeconds(page_.clock())));
    liveButton->setText(QStringLiteral("С&топ"));
    status->setText(QStringLiteral("録音中…"));
    chart->update();
}

void NoiseWindow::startReceiver(const NoiseSettings &how)
{
    // Kept as typed, apart from the spaces around it. An empty address is read as localhost below,
    // yet goes into the settings file empty.
    const ReceiverSettings typed{
        receiverAddress->text().trimmed().toStdString(), receiverMhz->text().trimmed().toStdString(),
        receiverLoMhz->text().trimmed().toStdString(), receiverRate->text().trimmed().toStdString(),
        receiverGain->text().trimmed().toStdString()};
    // The stream is read until "Стоп": a day at the most.
    const Outcome<RtlTcpSettings> read
        = readRtlTcpFields({typed.address.empty() ? std::string("localhost") : typed.address,
                            typed.skyMhz,
                            typed.loMhz,
                            typed.rateHz,
                            typed.gainDb,
                            {},
                            {}},
                           how.intervalS, 86400);
    // Fields that cannot be read end it here, before the settings file, the recording or the
    // button has changed.
    if (const auto *message = std::get_if<CheckMessage>(&read)) {
        dialogs_.showMessage(QString::fromStdString(message->text));
        return;
    }
    const RtlTcpSettings &settings = std::get<RtlTcpSettings>(read);
    try {
        IniFile file(page_.settingsPath);
        writeReceiverSettings(file, typed);
    } catch (const Exception &error) {
        // The receiver is heard all the same; the link is only not kept.
        status->setText(QString::fromStdString(error.message()));
    }
    // Rate and bandwidth are the same number because the server sends complex samples: 2400000 of
    // them a second span 2400000 Hz. The recording is emptied before start(), so that the first
    // batch is not added to an old one.
    recording_ = NoiseRecording{double(settings.rateHz), how.intervalS, double(settings.rateHz), {}, false};
    answer_.reset();
    start->setText(QString::fromStdString(isoTimeWithSeconds(page_.clock())));
    liveButton->setText(QStringLiteral("С&топ"));
    status->setText(QString::fromStdString(rtlTcpName(settings.address)) + QStringLiteral(" を聞いています…"));
    chart->update();
    receiver_->start(settings);
}

// Reached when the listening is over, whether it was stopped or failed; an empty failure text
// means a plain stop.
void NoiseWindow::receiverEnded(const RtlTcpListening &listening)
{
    liveButton->setText(QStringLiteral("С&тарт"));
    recording_ = listening.recording;
    // The status is put together from parts: a plain stop with readings gives 「止めました:
    // 読み取りは残っています」, and a failure puts its own text in front instead.
    QString said = listening.failure.empty() ? QStringLiteral("止めました") : QString::fromStdString(listening.failure);
    if (!recording_.readings.empty())
        said += QStringLiteral(": 読み取りは残っています");
    if (listening.behind)
        said += QStringLiteral("（ストリームに追いつけず、サーバーが標本を捨てたかもしれません）");
    status->setText(said);
    answer(NoiseMode::Summary);
    // Needed beside the update in answer(), which returns before it when the recording is empty.
    chart->update();
}

// Puts one question to the whole recording and shows the outcome. The marks and the start are read
// from their fields on each call, so a changed mark counts from the next button press without a
// new recording.
void NoiseWindow::answer(NoiseMode mode)
{
    if (recording_.readings.empty()) {
        showReport(report, QStringLiteral("読み取りがありません: 入力から録音するか、ファイルを開いてください"), true);
        return;
    }
    NoiseQuestion question;
    question.mode = mode;
    question.cold = cold->text().trimmed().toStdString();
    question.sun = sun->text().trimmed().toStdString();
    question.start = givenText(start);
    // Without a station locator the question's own is left unset.
    if (!page_.locator.empty())
        question.locator = page_.locator;
    question.sunSize = page_.sunSize;
    const Outcome<NoiseAnswer> outcome = answerNoise(recording_, question);
    if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
        showReport(report, QString::fromStdString(message->text), true);
        // An answer that failed takes the former one with it. The chart then falls back to the
        // bare readings instead of keeping marks the report no longer speaks of.
        answer_.reset();
    } else {
        answer_ = std::get<NoiseAnswer>(outcome);
        showReport(report, reportText(answer_->lines, answer_->notes), false);
    }
    // Open only while there is something to send: a failed answer closes it, and so does one
    // without readings for the series.
    seriesButton->setEnabled(answer_ && !answer_->seriesReadings.empty());
    chart->update();
}
