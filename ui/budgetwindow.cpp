// The budget window: its fields read through calc/budget.h at every change, the report and the
// bars shown, and the moon window opened on the same dish and receiver.
#include "ui/budgetwindow.h"

#include "render/budgetchart.h"
#include "ui/giventext.h"
#include "ui/moonwindow.h"
#include "ui/pictureview.h"
#include "ui/reportbox.h"
#include "ui/toolwindowframe.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Turns ten text fields into a station budget and shows it again as they change. The constructor
// fills the fields from the start values, lays out the form and ends with recompute(), which
// gathers the texts through budgetFields(), calculates and leaves the outcome in result_. That
// optional is the shared state: the chart paints from it, and the moon button decides by it
// whether to pass the station along. Values without a field, such as the sun's diameter, stay as
// they were at opening.
BudgetWindow::BudgetWindow(Start start, QWidget *parent)
    : QDialog(parent),
      mhz(new QLineEdit(QString::fromStdString(start.mhz), this)),
      diameter(new QLineEdit(QString::fromStdString(start.diameterMm), this)),
      efficiency(new QLineEdit(QString::fromStdString(start.efficiency), this)),
      noiseFigure(new QLineEdit(QString::fromStdString(start.noiseFigureDb), this)),
      loss(new QLineEdit(QString::fromStdString(start.lossDb), this)),
      flux(new QLineEdit(QString::fromStdString(start.fluxSfu), this)),
      measured(new QLineEdit(QString::fromStdString(start.measuredDb), this)),
      groundY(new QLineEdit(this)),
      bandwidth(new QLineEdit(this)),
      integration(new QLineEdit(this)),
      report(new QPlainTextEdit(this)),
      chart(new PictureView(
          this,
          [this](QPainter &painter, const QRectF &target) {
              // Runs at paint time, not here, so it sees whatever result_ holds then; an empty one
              // gives a white rectangle instead of stale bars.
              if (result_)
                  drawBudget(painter, result_->budget, target);
              else
                  painter.fillRect(target, Qt::white);
          },
          QSize(360, 160))),
      moonButton(new QPushButton(QStringLiteral("&Луна…"), this)),
      sunDiameterDeg_(start.sunDiameterDeg),
      measuredFigure_(start.measuredFigure),
      locator_(start.locator),
      clock_(std::move(start.clock)),
      memory_(start.memory)
{
    frameToolWindow(this, QStringLiteral("Бюджет станции"), QSize(760, 600));
    report->setReadOnly(true);
    makeReportBox(report);
    report->setLineWrapMode(QPlainTextEdit::NoWrap);
    groundY->setPlaceholderText(QStringLiteral("нет"));
    bandwidth->setPlaceholderText(QStringLiteral("нет"));
    integration->setPlaceholderText(QStringLiteral("нет"));
    // An empty start value becomes 0.5 dB, while a station's own figure, say 0.3, is left alone.
    if (noiseFigure->text().isEmpty())
        noiseFigure->setText(QStringLiteral("0.5"));
    // What the page and the station do not give is the window's own, kept for the session.
    if (memory_)
        keepFields(*memory_, QStringLiteral("budget"),
                   {{"loss", loss}, {"groundY", groundY}, {"bandwidth", bandwidth}, {"integration", integration}});

    QFormLayout *fields = fieldRows({{"Частота, MHz", mhz, "000000.0"},
                                     {"Диаметр, mm", diameter, "000000.0"},
                                     {"КИП, %", efficiency, "000.0"},
                                     {"Кш МШУ, дБ", noiseFigure, "00.00"},
                                     {"Потери кабеля, дБ", loss, "00.00"},
                                     {"Поток, sfu", flux, "0000.0"},
                                     {"Шум Солнца измерен, дБ", measured, "00.00"},
                                     {"Земля / небо, дБ", groundY, "00.00"},
                                     {"Полоса, Hz", bandwidth, "0000000"},
                                     {"Накопление, с", integration, "000.0"}},
                                    this, [this] { recompute(); });
    auto *top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(report, 1);
    auto *layout = new QVBoxLayout(scrolledContent(this));
    layout->addLayout(top, 1);
    layout->addWidget(chart);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(moonButton);
    // Push buttons in a QDialog are auto-default, so Enter typed in a field could otherwise open
    // the moon window. The call comes after the button exists.
    noDefaultButton(this);
    layout->addLayout(buttons);
    connect(moonButton, &QPushButton::clicked, this, [this] {
        // The moon with this dish and receiver where the budget has a dish, the moon alone otherwise.
        std::optional<BudgetFields> station;
        // Both tests are needed: result_ is empty when the fields gave no budget, and a budget can
        // exist without a dish. In either case station stays empty.
        if (result_ && result_->inputs.diameterM)
            station = budgetFields();
        // The new window is a child of this one, so it is destroyed with it at the latest. Each
        // click makes another, holding the fields as they were at that click.
        auto *window = new MoonWindow(locator_, station, clock_, memory_, this);
        window->show();
    });
    // Nothing has been calculated until now; without this call the report would stay empty until
    // the first edit.
    recompute();
}

// An empty report gives one empty line, not an empty list.
QStringList BudgetWindow::reportLines() const
{
    return report->toPlainText().split('\n');
}

// Frequency and flux go in as trimmed text even when empty; the other fields pass through
// givenText(). The measured figure goes beside its text, as it was given at opening.
BudgetFields BudgetWindow::budgetFields() const
{
    BudgetFields fields;
    fields.mhz = mhz->text().trimmed().toStdString();
    fields.diameterMm = givenText(diameter);
    fields.efficiency = givenText(efficiency);
    fields.noiseFigureDb = givenText(noiseFigure);
    fields.lossDb = givenText(loss);
    fields.fluxSfu = flux->text().trimmed().toStdString();
    fields.measuredDb = givenText(measured);
    fields.measuredFigure = measuredFigure_;
    fields.groundYDb = givenText(groundY);
    fields.bandwidthHz = givenText(bandwidth);
    fields.integrationS = givenText(integration);
    fields.sunDiameterDeg = sunDiameterDeg_;
    return fields;
}

void BudgetWindow::recompute()
{
    // Replaces the previous result even when the calculation is refused, so result_ and the report
    // describe the same set of fields.
    result_ = showOutcome(report, calculateBudget(budgetFields()));
    if (result_)
        holdItsLines(report);
    // Only queues a repaint; the chart's painter then reads the new result_.
    chart->update();
}
