// The series window: its table read through calc/gtseries.h at every change, the report, and the
// record saved to the log, with a question before readings not saved are lost.
#include "ui/serieswindow.h"

#include "journal/measurementlog.h"
#include "runtime/exceptions.h"
#include "ui/dialogs.h"
#include "ui/reportbox.h"
#include "ui/toolwindowframe.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order is that of the table's columns, and the header labels in the constructor must follow
// it. kColumns is the count, so a new column goes before it.
enum Column { kIncluded, kTime, kSun, kCold, kSunDb, kColumns };
// The measured number lies in the dB cell under this role, apart from the text. Qt::UserRole is
// the first role Qt leaves to the application, so it does not clash with text or check state.
constexpr int kMeasuredRole = Qt::UserRole;

} // namespace

// The window holds kept by reference and writes to it at every change, so it must outlive the
// window. The constructor does not load the kept series; setReadings() fills the table. The
// closing recompute() puts the hint into the box of the still empty table.
SeriesWindow::SeriesWindow(Dialogs &dialogs, const MathLibrary &math, Page page, Kept &kept, QWidget *parent)
    : QDialog(parent),
      table(new QTableWidget(0, kColumns, this)),
      addButton(new QPushButton(QStringLiteral("&Добавить"), this)),
      removeButton(new QPushButton(QStringLiteral("&Убрать строку"), this)),
      copyButton(new QPushButton(QStringLiteral("&Копировать"), this)),
      saveButton(new QPushButton(QStringLiteral("&Сохранить в журнал"), this)),
      note(new QLineEdit(this)),
      result(new QPlainTextEdit(this)),
      status(new QLabel(this)),
      dialogs_(dialogs),
      math_(math),
      page_(std::move(page)),
      kept_(kept)
{
    frameToolWindow(this, QStringLiteral("Серия измерений"), QSize(720, 620));
    // Enter in the table edits a cell; it presses no button, least of all "Добавить".
    for (QPushButton *button : {addButton, removeButton, copyButton, saveButton})
        button->setAutoDefault(false);
    table->setHorizontalHeaderLabels({QStringLiteral("Учесть"), QStringLiteral("UTC"), QStringLiteral("Солнце, В"),
                                      QStringLiteral("Хол. небо, В"), QStringLiteral("Шум, дБ")});
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    // Each column as wide as what it holds: a reading's whole time, no wide empty column.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    result->setReadOnly(true);
    makeReportBox(result);
    result->setLineWrapMode(QPlainTextEdit::NoWrap);
    note->setPlaceholderText(QStringLiteral("Заметка: новый МШУ, облучатель сдвинут на 5 мм…"));

    auto *rows = new QHBoxLayout;
    rows->addWidget(addButton);
    rows->addWidget(removeButton);
    rows->addStretch(1);
    auto *saving = new QHBoxLayout;
    saving->addWidget(note, 1);
    saving->addWidget(saveButton);
    saving->addWidget(copyButton);
    auto *layout = new QVBoxLayout(scrolledContent(this));
    layout->addWidget(table, 1);
    layout->addLayout(rows);
    layout->addWidget(result, 2);
    layout->addLayout(saving);
    layout->addWidget(status);

    connect(addButton, &QPushButton::clicked, this, [this] {
        addRow(page_.reading());
        changed();
    });
    connect(removeButton, &QPushButton::clicked, this, [this] {
        // currentRow() is -1 when no cell is current.
        if (table->currentRow() < 0)
            return;
        table->removeRow(table->currentRow());
        changed();
    });
    // The signal comes for cells filled by code as well as by the user; filling_ tells the two
    // apart.
    connect(table, &QTableWidget::itemChanged, this, [this] {
        if (!filling_)
            changed();
    });
    // textEdited comes from typing alone, so the setText() in setReadings() does not mark the
    // series as changed.
    connect(note, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(copyButton, &QPushButton::clicked, this, [this] { copy(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    recompute();
}

void SeriesWindow::setReadings(const std::vector<SeriesReading> &readings, const std::string &text, Readings which,
                               std::optional<long long> loggedId)
{
    table->setRowCount(0);
    for (const SeriesReading &reading : readings)
        addRow(reading);
    note->setText(QString::fromStdString(text));
    logged_.reset();
    // The baseline is read back from the table, not taken from the argument, so that changed()
    // later compares two results of readings() and sees no difference that the table itself made.
    // The this-> is needed because the parameter hides the method.
    if (which == Readings::Saved && loggedId)
        logged_ = Logged{*loggedId, this->readings(), note->text()};
    // New readings go through changed(), which marks them unsaved and keeps them for the session;
    // logged ones are just computed, and the kept series stays as it was.
    if (which == Readings::New)
        changed();
    else
        recompute();
}

void SeriesWindow::changed()
{
    // Typed back as it was, a saved series is saved still.
    unsaved_ = table->rowCount() > 0 && !(logged_ && readings() == logged_->readings && note->text() == logged_->note);
    // Follows unsaved_, which it copies. Removing the last row leaves an empty kept series with
    // unsaved false, so an emptied table raises no question on closing.
    kept_ = Kept{readings(), note->text(), unsaved_};
    recompute();
}

bool SeriesWindow::mayClose()
{
    if (!unsaved_)
        return true;
    const QString question
        = QStringLiteral("この一連の読み取り（%1 件）は測定記録に保存されていません。保存しますか？\n"
                         "破棄しても、このプログラムを閉じるまでは「Серия…」でまた開けます。")
              .arg(table->rowCount());
    switch (dialogs_.askUnsaved(question)) {
    case UnsavedAnswer::Save:
        // A failed save gives false and the window stays open with its readings; save() has
        // already told the reason.
        return save();
    case UnsavedAnswer::Discard:
        // Only the two flags are dropped. The readings and the note remain in kept_, which is what
        // lets the series be opened again in this session.
        unsaved_ = false;
        kept_.unsaved = false;
        return true;
    case UnsavedAnswer::Stay:
        break;
    }
    return false;
}

void SeriesWindow::reject()
{
    // Esc, the title bar's close and close() all come here.
    if (mayClose())
        QDialog::reject();
}

void SeriesWindow::addRow(const SeriesReading &reading)
{
    // Until the row is complete, itemChanged must not reach changed(): it would read a row with
    // cells missing and write it to kept_. The callers therefore call changed() or recompute()
    // themselves, once, after their last row.
    filling_ = true;
    const int row = table->rowCount();
    table->insertRow(row);
    auto *included = new QTableWidgetItem;
    // Without the editable flag the cell takes a tick but no text.
    included->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    included->setCheckState(reading.included ? Qt::Checked : Qt::Unchecked);
    table->setItem(row, kIncluded, included);
    table->setItem(row, kTime, new QTableWidgetItem(QString::fromStdString(reading.time)));
    // Just the cells of the reading's own kind are filled: volts leave the dB cell blank, and a
    // figure in dB leaves both voltages blank. readings() tells the kinds apart by which cells
    // hold text.
    table->setItem(row, kSun, new QTableWidgetItem(reading.volts ? QString::fromStdString(reading.sun) : QString()));
    table->setItem(row, kCold, new QTableWidgetItem(reading.volts ? QString::fromStdString(reading.cold) : QString()));
    auto *sunDb = new QTableWidgetItem(reading.volts ? QString() : QString::fromStdString(reading.sunDb));
    // A measured figure keeps its number beside the text the cell shows.
    if (const std::optional<double> measured = measuredSunDb(reading))
        sunDb->setData(kMeasuredRole, *measured);
    table->setItem(row, kSunDb, sunDb);
    filling_ = false;
}

std::vector<SeriesReading> SeriesWindow::readings() const
{
    std::vector<SeriesReading> found;
    for (int row = 0; row < table->rowCount(); ++row) {
        const auto cell = [&](int column) {
            // A cell that was never given an item yields a null pointer, read here as empty text.
            const QTableWidgetItem *item = table->item(row, column);
            return item ? item->text().toStdString() : std::string();
        };
        SeriesReading reading;
        // The kind is judged from the texts: "12.3" in the dB cell alone is a reading in dB, the
        // same with "0.52" in the sun cell is one in volts, and a wholly empty row counts as volts
        // too.
        reading.sunDb = cell(kSunDb);
        // A row with a figure in dB and no voltages is read in dB, as the page's second tab.
        reading.volts = reading.sunDb.empty() || !cell(kSun).empty() || !cell(kCold).empty();
        reading.sun = cell(kSun);
        reading.cold = cell(kCold);
        reading.time = cell(kTime);
        reading.included = table->item(row, kIncluded) && table->item(row, kIncluded)->checkState() == Qt::Checked;
        // The stored number is a candidate at first. measuredSunDb() then judges it against the
        // reading, so the texts and the kind must be set before this point.
        if (const QTableWidgetItem *item = table->item(row, kSunDb); item && item->data(kMeasuredRole).isValid())
            reading.sunDbMeasured = item->data(kMeasuredRole).toDouble();
        // Typed over, the cell is read as typed; typed back, it is the measured figure again.
        reading.sunDbMeasured = measuredSunDb(reading);
        found.push_back(reading);
    }
    return found;
}

QStringList SeriesWindow::reportLines() const
{
    return result->toPlainText().split('\n');
}

void SeriesWindow::recompute()
{
    // Clears the word on the last save, which no longer fits once the table has changed. save()
    // sets its text without coming back here, so that it stays to be read.
    status->clear();
    const std::vector<SeriesReading> all = readings();
    if (all.empty()) {
        showReport(result, QStringLiteral("「Добавить」でページの読み取りを加えるか、表に書き込んでください"), true);
        return;
    }
    // This runs from slots at every edit, and an exception must not escape through Qt's event
    // handling, so its text goes into the box. The last argument of showReport() is true for hints
    // and failures, false for a report.
    try {
        const Outcome<SeriesResult> outcome = measureSeries(page_.fields(), all, page_.record(), math_);
        if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
            showReport(result, QString::fromStdString(message->text), true);
            return;
        }
        showReport(result, reportText(std::get<SeriesResult>(outcome).report), false);
    } catch (const Exception &error) {
        showReport(result, QString::fromStdString(defaultErrorText(error)), true);
    }
}

void SeriesWindow::copy()
{
    // Takes the whole box whatever is selected, and ends the last line too: two lines "a" and "b"
    // are copied as "a", CR LF, "b", CR LF. A hint or a failure message standing there is copied
    // just the same.
    QString copied;
    for (const QString &line : reportLines())
        copied += line + QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(copied);
}

bool SeriesWindow::save()
{
    // Measured anew because the box holds just the text, while the record needs the result itself.
    const std::vector<SeriesReading> all = readings();
    const Outcome<SeriesResult> outcome = measureSeries(page_.fields(), all, page_.record(), math_);
    if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
        dialogs_.showMessage(QString::fromStdString(message->text));
        return false;
    }
    // An unchanged logged series is not written again, and true lets a caller that wants to close
    // go on.
    if (logged_ && !unsaved_) {
        status->setText(QStringLiteral("Уже в журнале."));
        return true;
    }
    LogRecord entry = logRecordOf(std::get<SeriesResult>(outcome), all);
    entry.note = note->text().toStdString();
    long long id = 0;
    bool amended = false;
    try {
        MeasurementLog log(measurementLogPath(), MeasurementLog::Access::Write);
        // A series saved before is amended: one record, never a second copy of it.
        amended = logged_ && log.amend(logged_->id, entry);
        // Where there is no earlier record, or amend() gives false, the entry is saved as a new
        // one, and its new id is what later changes will amend.
        id = amended ? logged_->id : log.save(entry);
    } catch (const Exception &error) {
        dialogs_.showError(QString::fromStdString(defaultErrorText(error)));
        // logged_, unsaved_ and kept_ are still untouched here, so the series counts as unsaved
        // and the save can be tried again.
        return false;
    }
    status->setText(amended ? QStringLiteral("Запись в журнале исправлена.") : QStringLiteral("Сохранено в журнал."));
    // The new baseline for changed(): the next edit is compared with it, and the next save amends
    // this id.
    logged_ = Logged{id, all, note->text()};
    unsaved_ = false;
    // What is in the log need not be kept for the session; the table on the screen keeps its rows.
    kept_ = Kept{};
    return true;
}
