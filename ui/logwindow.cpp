// The log window: the log read from a private copy, its table by band and the G/T chart, a
// record opened into the series or deleted after a question, the table saved as CSV.
#include "ui/logwindow.h"

#include "journal/logcsv.h"
#include "runtime/drawingformat.h"
#include "render/gthistorychart.h"
#include "render/picturefile.h"
#include "render/savedfile.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"
#include "ui/dialogs.h"
#include "ui/drawingfiledialog.h"
#include "ui/pictureview.h"
#include "ui/toolwindowframe.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Each record a point; with the bands given ("Все"), each in its band's series.
std::vector<GtHistoryPoint> historyOf(const std::vector<LogRecord> &records, const std::vector<Band> &bands)
{
    std::vector<GtHistoryPoint> points;
    for (const LogRecord &record : records) {
        std::string series;
        // The first band that holds the frequency names the series. A record that no band holds
        // keeps an empty name, and so does each record when the list of bands is empty.
        for (const Band &band : bands) {
            if (band.holds(record.mhz)) {
                series = bandName(band);
                break;
            }
        }
        // A record without an interval passes nullopt for both sides, so its point carries the G/T
        // value alone.
        points.push_back({record.timeUtc, record.gtDb,
                          record.gtInterval ? std::optional(record.gtInterval->minus) : std::nullopt,
                          record.gtInterval ? std::optional(record.gtInterval->plus) : std::nullopt, series});
    }
    return points;
}

} // namespace

// The chart's painter keeps this and calls history() and chartTitle() at each paint, so it draws
// what shown_ and the combo hold at that moment. Making it here is fine although shown_ and bands_
// are declared later: the lambda reads nothing until the chart is painted.
LogWindow::LogWindow(Dialogs &dialogs, Open open, QWidget *parent)
    : QDialog(parent),
      bands(new QComboBox(this)),
      table(new QTableWidget(0, 7, this)),
      chart(new PictureView(
          this,
          [this](QPainter &painter, const QRectF &target) { drawGtHistory(painter, history(), chartTitle(), target); },
          QSize(320, 200))),
      openButton(new QPushButton(QStringLiteral("&Открыть в серии"), this)),
      deleteButton(new QPushButton(QStringLiteral("&Удалить"), this)),
      exportButton(new QPushButton(QStringLiteral("&Экспорт CSV…"), this)),
      chartButton(new QPushButton(QStringLiteral("Сохранить &график…"), this)),
      refreshButton(new QPushButton(QStringLiteral("О&бновить"), this)),
      dialogs_(dialogs),
      open_(std::move(open)),
      watcher_(new QFileSystemWatcher(this))
{
    frameToolWindow(this, QStringLiteral("Журнал измерений"), QSize(760, 640));
    table->setHorizontalHeaderLabels({QStringLiteral("UTC"), QStringLiteral("MHz"), QStringLiteral("G/T, db/k"),
                                      QStringLiteral("±95 %"), QStringLiteral("n"), QStringLiteral("Станция"),
                                      QStringLiteral("Заметка")});
    // Whole rows and one at a time: selected() takes the row of the first selected item and relies
    // on there being no second row.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Диапазон, MHz"), this));
    top->addWidget(bands, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(openButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch(1);
    buttons->addWidget(refreshButton);
    buttons->addWidget(exportButton);
    buttons->addWidget(chartButton);
    auto *layout = new QVBoxLayout(scrolledContent(this));
    layout->addLayout(top);
    layout->addWidget(table, 1);
    layout->addWidget(chart, 1);
    layout->addLayout(buttons);

    // Choosing a band filters the records already in memory; the log itself is read again by
    // reload().
    connect(bands, &QComboBox::currentIndexChanged, this, [this] { showBand(); });
    connect(openButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<std::size_t> row = selected())
            openRecord(shown_[*row]);
    });
    connect(deleteButton, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportCsv(); });
    connect(chartButton, &QPushButton::clicked, this, [this] { saveChart(); });
    connect(refreshButton, &QPushButton::clicked, this, [this] { reload(); });
    connect(table, &QTableWidget::itemSelectionChanged, this, [this] { enableButtons(); });
    // A save by the series window or by zorvan-calc meanwhile shows at once: a folder on the way
    // changes when the log is made, its write-ahead file at every save.
    const auto watch = [this] {
        const QFileInfo log(QString::fromStdString(measurementLogPath()));
        // Saves may land in the write-ahead file and leave the main file untouched for a while, so
        // both are watched.
        QStringList paths{log.absoluteFilePath(), log.absoluteFilePath() + "-wal"};
        // The folders up to the first that is there; cdUp would stop at one that is not.
        for (QString folder = log.absolutePath();; folder = QFileInfo(folder).absolutePath()) {
            // Collects the missing folders as well as the first existing one. If the log belongs
            // in a/b/c and just a exists, the list gets a/b/c, a/b and a; the test below then
            // watches a. When b appears, the change signal runs this again and the watch moves one
            // step nearer to the log.
            paths << folder;
            if (QFileInfo(folder).isDir() || QDir(folder).isRoot())
                break;
        }
        for (const QString &path : paths) {
            // Paths not there yet are skipped and tried again at the next change. The watcher
            // drops a file that is removed or replaced, so this test also takes such a file back
            // once it exists again.
            if (QFileInfo::exists(path) && !watcher_->files().contains(path) && !watcher_->directories().contains(path))
                watcher_->addPath(path);
        }
    };
    const auto changed = [this, watch] {
        // Watching comes before reading: a save that falls between the two is then either seen by
        // the watcher or already in what reload() reads. The other way round it could be missed.
        watch();
        reload();
    };
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, changed);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
    try {
        watch();
    } catch (const Exception &) {
        // No home folder to watch: the button still reads the log again.
    }
    // The first fill comes after the connections and ends in enableButtons(), which gives the
    // buttons their starting state.
    reload();
}

void LogWindow::enableButtons()
{
    // Opening and deleting need a selected row, while export and chart work on the whole of shown_
    // and need no selection.
    const bool chosen = selected().has_value();
    openButton->setEnabled(chosen);
    deleteButton->setEnabled(chosen);
    exportButton->setEnabled(!shown_.empty());
    chartButton->setEnabled(!shown_.empty());
}

void LogWindow::reload()
{
    // The choice is kept by its text, because the list of bands is rebuilt below and the same band
    // may come back at another index.
    const QString band = bands->currentText();
    // Emptied before the read, so that an exception leaves no records of the earlier read behind.
    // The rest of the method then runs on an empty log and offers "Все" alone.
    all_.clear();
    try {
        all_ = MeasurementLog(measurementLogPath(), MeasurementLog::Access::Read).records(std::nullopt, false);
    } catch (const Exception &error) {
        dialogs_.showError(QString::fromStdString(defaultErrorText(error)));
    }
    std::vector<double> frequencies;
    for (const LogRecord &record : all_)
        frequencies.push_back(record.mhz);
    bands_ = bandsOf(frequencies);
    // Clearing and refilling the combo would emit currentIndexChanged and run showBand() on a
    // half-built list, where an index need not match bands_. The signals stay blocked to the end
    // of the method, and showBand() is called once by hand.
    const QSignalBlocker quiet(bands);
    bands->clear();
    bands->addItem(QStringLiteral("Все"));
    int newest = 0;
    for (const Band &each : bands_) {
        bands->addItem(QString::fromStdString(bandName(each)));
        // The front record is the newest. The item just added sits at count() - 1: for the second
        // band the combo holds three items, so newest becomes 2. The test for 0 keeps the first
        // band that matches, and 0 itself means "Все".
        if (!all_.empty() && each.holds(all_.front().mhz) && newest == 0)
            newest = bands->count() - 1;
    }
    // At the first load, or when the chosen band has no records left, the text isn't found and the
    // result is -1. "Все" is found at 0 and so survives a reload.
    const int again = bands->findText(band);
    // The newest record's band, unless one was chosen before.
    bands->setCurrentIndex(again >= 0 ? again : newest);
    showBand();
}

void LogWindow::showBand()
{
    // The record the user chose stays chosen when the log is read again.
    const std::optional<std::size_t> was = selected();
    // The id is taken while the table and shown_ still agree, before either is rebuilt. A row
    // number would not do, since a new or deleted record shifts the rows.
    const std::optional<long long> chosen = was ? std::optional(shown_[*was].id) : std::nullopt;
    // Item 0 is "Все", so the combo runs one ahead of bands_: item 2 means bands_[1], and item 0
    // gives -1, which lets every record through.
    const int chosenBand = bands->currentIndex() - 1;
    shown_.clear();
    for (const LogRecord &record : all_) {
        if (chosenBand < 0 || bands_[std::size_t(chosenBand)].holds(record.mhz))
            shown_.push_back(record);
    }
    table->setRowCount(0);
    // Rows are added in the order of shown_ and sorting isn't turned on, so a table row is also
    // the index into shown_. selected() and its callers depend on that.
    for (const LogRecord &record : shown_) {
        const int row = table->rowCount();
        table->insertRow(row);
        // The order of the cells must follow the header labels set in the constructor.
        const QStringList cells{QString::fromStdString(record.timeUtc),
                                QString::fromStdString(fixedDecimals(record.mhz, 1)),
                                QString::fromStdString(twoDecimals(record.gtDb)),
                                record.gtInterval ? QString::fromStdString(intervalText(*record.gtInterval))
                                                  : QString(),
                                QString::fromStdString(std::to_string(record.n)),
                                QString::fromStdString(record.locator),
                                QString::fromStdString(record.note)};
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    table->resizeColumnsToContents();
    // A chosen record that was deleted or lies outside the new band matches no id. Nothing is
    // selected then, and enableButtons() turns off opening and deleting.
    for (std::size_t row = 0; row < shown_.size(); ++row) {
        if (chosen && shown_[row].id == *chosen)
            table->selectRow(int(row));
    }
    chart->update();
    enableButtons();
}

std::vector<GtHistoryPoint> LogWindow::history() const
{
    // With one band shown the list is empty, which leaves all points in a single unnamed series.
    // An index of -1, a combo with no item, counts as "Все".
    return historyOf(shown_, bands->currentIndex() <= 0 ? bands_ : std::vector<Band>{});
}

QString LogWindow::chartTitle() const
{
    return bands->currentIndex() <= 0 ? QStringLiteral("G/T, db/k — все диапазоны")
                                      : QStringLiteral("G/T, db/k — %1 MHz").arg(bands->currentText());
}

std::optional<std::size_t> LogWindow::selected() const
{
    // A selected row yields an item for each of its cells, all with the same row number, so the
    // first is enough.
    const QList<QTableWidgetItem *> items = table->selectedItems();
    if (items.isEmpty())
        return std::nullopt;
    return std::size_t(items.first()->row());
}

void LogWindow::openRecord(LogRecord record)
{
    try {
        // The readings are read when a record is opened and go into this method's own copy; shown_
        // stays as it was. If the read fails, the message is shown and open_ isn't called.
        record.readings
            = MeasurementLog(measurementLogPath(), MeasurementLog::Access::Read).readings(record.id, record.timeUtc);
    } catch (const Exception &error) {
        dialogs_.showError(QString::fromStdString(defaultErrorText(error)));
        return;
    }
    open_(record);
}

void LogWindow::removeSelected()
{
    const std::optional<std::size_t> row = selected();
    if (!row)
        return;
    const LogRecord &record = shown_[*row];
    if (!dialogs_.askYesNo(
            QStringLiteral("%1 の測定（%2 MHz）を測定記録から消しますか？")
                .arg(QString::fromStdString(record.timeUtc), QString::fromStdString(fixedDecimals(record.mhz, 1)))))
        return;
    try {
        MeasurementLog(measurementLogPath(), MeasurementLog::Access::Write).remove(record.id);
    } catch (const Exception &error) {
        dialogs_.showError(QString::fromStdString(defaultErrorText(error)));
    }
    // Done after a failed removal too, so that the table shows what the log really holds.
    reload();
}

void LogWindow::exportCsv()
{
    QString filter = QStringLiteral("CSV (*.csv)");
    const QString path = dialogs_.askSaveFileName(QStringLiteral("Экспорт журнала"), QStringLiteral("measurements.csv"),
                                                  {filter}, filter);
    if (path.isEmpty())
        return;
    // What is exported is shown_, so with a band chosen the file has that band's records and not
    // the whole log.
    const QByteArray csv = QByteArray::fromStdString(logCsv(shown_));
    try {
        // A write may take fewer bytes than it was given; the callback reports success when the
        // count equals the full size.
        saveFile(QString::fromStdString(withExtension(path.toStdString(), "csv")),
                 [&](QIODevice &file) { return file.write(csv) == csv.size(); });
    } catch (const Exception &error) {
        dialogs_.showError(QString::fromStdString(defaultErrorText(error)));
    }
}

void LogWindow::saveChart()
{
    const std::optional<DrawingFile> file
        = askDrawingFile(dialogs_, QStringLiteral("Сохранить график"), QStringLiteral("gt-history.png"));
    if (!file)
        return;
    try {
        const std::vector<GtHistoryPoint> points = history();
        // The chart is drawn anew at 900 by 500 instead of being copied from the widget, so the
        // picture doesn't depend on the window's size.
        savePicture(
            file->path, file->format, QSize(900, 500), chartTitle(),
            [&](QPainter &painter, const QRectF &target) { drawGtHistory(painter, points, chartTitle(), target); });
    } catch (const Exception &error) {
        dialogs_.showError(QString::fromStdString(defaultErrorText(error)));
    }
}
