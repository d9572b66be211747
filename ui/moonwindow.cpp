// The moon window: its fields read at every tick of the clock, the moon's table from calc/moon.h
// and the chart of the next hours, drawn again when its start is old.
#include "ui/moonwindow.h"

#include "calc/utctime.h"
#include "render/moonchart.h"
#include "ui/giventext.h"
#include "ui/pictureview.h"
#include "ui/toolwindowframe.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The chart is drawn again when the minute it starts at is this old.
constexpr long long kChartRedrawSeconds = 600;

} // namespace

// Hands the typed fields to calculateMoon() and shows either its lines in the table or its message
// in the label. The work is done in recompute(), which the constructor calls once, the field rows
// call through their callback, and tick() calls while no time is typed. It leaves result_ and
// hours_ behind for the chart's painter, which reads them through the captured this. chartStart_
// decides when the hours are worked out anew: zero means at the next success.
MoonWindow::MoonWindow(const std::string &stationLocator, const std::optional<BudgetFields> &station,
                       std::function<UtcTime()> clock, FieldMemory *memory, QWidget *parent)
    : QDialog(parent),
      locator(new QLineEdit(QString::fromStdString(stationLocator), this)),
      time(new QLineEdit(this)),
      power(new QLineEdit(this)),
      txLoss(new QLineEdit(this)),
      bandwidth(new QLineEdit(this)),
      measured(new QLineEdit(this)),
      table(new QTableWidget(0, 1, this)),
      message(new QLabel(this)),
      chart(new PictureView(
          this,
          [this](QPainter &painter, const QRectF &target) {
              // The start as a fraction of the day: 10:30 gives 10 + 30 / 60.0 = 10.5. An integer
              // 60 would drop the half hour. Before the first result, and after a failed field, it
              // is 0.
              const double startHour = result_ ? result_->time.hour + result_->time.minute / 60.0 : 0;
              drawMoonHours(painter, hours_, startHour, target);
          },
          QSize(360, 180))),
      station_(station),
      clock_(std::move(clock)),
      timer_(new QTimer(this))
{
    frameToolWindow(this, QStringLiteral("Луна"), QSize(720, 560));
    time->setPlaceholderText(QStringLiteral("сейчас"));
    power->setPlaceholderText(QStringLiteral("нет"));
    txLoss->setPlaceholderText(QStringLiteral("0"));
    bandwidth->setPlaceholderText(QStringLiteral("50"));
    measured->setPlaceholderText(QStringLiteral("нет"));
    table->setHorizontalHeaderLabels({QStringLiteral("Луна")});
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    message->setWordWrap(true);

    if (memory)
        keepFields(
            *memory, QStringLiteral("moon"),
            {{"time", time}, {"power", power}, {"txLoss", txLoss}, {"bandwidth", bandwidth}, {"measured", measured}});
    QFormLayout *fields = fieldRows({{"Локатор", locator, "FN31pr54aa"},
                                     {"Время UTC", time, "2025-02-16T10:00:00Z"},
                                     {"Мощность, W", power, "000000"},
                                     {"Потери передачи, дБ", txLoss, "00.00"},
                                     {"Полоса, Hz", bandwidth, "0000000"},
                                     {"Шум Луны измерен, дБ", measured, "00.00"}},
                                    this, [this] {
                                        // Zero makes recompute() take the hours anew. Without it a
                                        // field changed within ten minutes of the last drawing
                                        // would alter the table and leave the old chart.
                                        chartStart_ = 0;
                                        recompute();
                                    });
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(message);
    left->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(table, 1);
    auto *layout = new QVBoxLayout(scrolledContent(this));
    layout->addLayout(top, 1);
    layout->addWidget(chart);
    connect(timer_, &QTimer::timeout, this, &MoonWindow::tick);
    timer_->start(1000);
    // Fills the window now, as the timer's first tick comes only after a second. It reads the
    // fields and writes to the table, so it stays after their setup.
    recompute();
}

QStringList MoonWindow::tableLines() const
{
    // No result means that the last recompute() failed and left its message in the label, with the
    // table emptied.
    if (!result_)
        return {message->text()};
    QStringList lines;
    for (int row = 0; row < table->rowCount(); ++row)
        lines << table->item(row, 0)->text();
    return lines;
}

// A typed time holds the window still: ticks pass without effect until the field is blank again.
// Spaces alone count as blank.
void MoonWindow::tick()
{
    if (time->text().trimmed().isEmpty())
        recompute();
}

void MoonWindow::recompute()
{
    MoonFields fields;
    fields.locator = locator->text().trimmed().toStdString();
    fields.time = givenText(time);
    // Without a station from the budget, both its fields and the frequency keep the defaults of
    // MoonFields.
    if (station_) {
        fields.station = *station_;
        fields.mhz = station_->mhz;
    }
    fields.powerW = givenText(power);
    fields.txLossDb = givenText(txLoss);
    fields.bandwidthHz = givenText(bandwidth);
    fields.measuredDb = givenText(measured);
    const Outcome<MoonResult> outcome = calculateMoon(fields, clock_());
    // Dropped before the outcome is looked at, so that a failure cannot leave result() giving the
    // moon of earlier fields.
    result_.reset();
    if (const auto *failed = std::get_if<CheckMessage>(&outcome)) {
        message->setText(QString::fromStdString(failed->text));
        table->setRowCount(0);
        hours_.clear();
        chart->update();
        return;
    }
    message->clear();
    result_ = std::get<MoonResult>(outcome);
    QStringList lines{QString::fromStdString(isoTimeWithSeconds(result_->time))};
    for (const std::string &line : result_->lines)
        lines << QString::fromStdString(line);
    table->setRowCount(int(lines.size()));
    // The table owns its items: setItem() deletes the one it replaces, so setting new ones each
    // second does not pile them up.
    for (int row = 0; row < int(lines.size()); ++row)
        table->setItem(row, 0, new QTableWidgetItem(lines[row]));
    // The hours ahead change slowly: drawn again every ten minutes, or when a field changes.
    const long long now = unixSeconds(result_->time);
    // In seconds: with a chart from 36000, a now of 36599 keeps it and 36600 replaces it. The
    // absolute difference also catches a clock that was set back.
    if (chartStart_ == 0 || std::abs(now - chartStart_) >= kChartRedrawSeconds) {
        hours_ = moonHours(*result_);
        chartStart_ = now;
        chart->update();
    }
}
