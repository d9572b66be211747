// The flux window: the sources fetched off the window's thread, the day's table and spectrum
// shown, and the chosen figure with its source put into the G/T page.
#include "ui/fluxwindow.h"

#include "calc/fluxinterpolation.h"
#include "calc/textfile.h"
#include "calc/fluxtable.h"
#include "render/fluxchart.h"
#include "runtime/formatting.h"
#include "ui/dialogs.h"
#include "ui/pictureview.h"
#include "ui/toolwindowframe.h"

#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The whole number "Подставить" puts into the flux field; not set where there is none.
constexpr int kInsertableRole = Qt::UserRole + 1;

} // namespace

// Builds the window and wires its two ways in, a download and a saved file, which both end in
// showList(). That replaces list_, finds the figure for the measurement through showAtTime() and
// fills the table through showDay(). Selecting a row decides whether the insert button is enabled
// and redraws the spectrum; pressing it hands the figure and its source to insert_ and closes. The
// day box, list_.days, the table rows and rows_ are matched by index, so they have to be refilled
// together.
FluxWindow::FluxWindow(Dialogs &dialogs, Sources sources, double mhz, Insert insert, Kept &kept, QWidget *parent)
    : QDialog(parent),
      downloadButton(new QPushButton(QStringLiteral("&Загрузить"), this)),
      openButton(new QPushButton(QStringLiteral("&Открыть файл…"), this)),
      cancelButton(new QPushButton(QStringLiteral("От&мена"), this)),
      insertButton(new QPushButton(QStringLiteral("&Подставить"), this)),
      progress(new QProgressBar(this)),
      days(new QComboBox(this)),
      table(new QTableWidget(0, 5, this)),
      spectrum(new PictureView(
          this,
          [this](QPainter &painter, const QRectF &target) {
              // The day, the list and the selection are read at each painting, not captured, so a
              // call of update() is enough after any of them changes. This lambda is made before
              // list_ is constructed and must not run during the initializers.
              const int day = dayIndex();
              if (day < 0)
                  painter.fillRect(target, Qt::white);
              else
                  drawFluxSpectrum(painter, list_, list_.days[std::size_t(day)], selectedObservatory(), mhz_, target);
          },
          QSize(0, 180))),
      sourceLabel(new QLabel(QStringLiteral("Список не загружен"), this)),
      nearestLabel(new QLabel(this)),
      dialogs_(dialogs),
      sources_(std::move(sources)),
      mhz_(mhz),
      insert_(std::move(insert)),
      kept_(kept),
      fetcher_(this)
{
    frameToolWindow(this, QStringLiteral("Солнечный поток"), QSize(640, 560));
    // Whatever the figures, the buttons stay on the screen.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        // The available geometry leaves out areas such as a taskbar. The maximum stops later
        // growth, and the resize shrinks the starting size where the screen is smaller than it.
        const QSize room = screen->availableGeometry().size();
        setMaximumSize(room);
        resize(size().boundedTo(room));
    }

    auto *source = new QHBoxLayout;
    source->addWidget(downloadButton);
    source->addWidget(openButton);
    source->addWidget(progress, 1);
    source->addWidget(cancelButton);

    auto *dayLine = new QHBoxLayout;
    dayLine->addWidget(new QLabel(QStringLiteral("День"), this));
    dayLine->addWidget(days, 1);
    dayLine->addWidget(new QLabel(QString::fromStdString(fixedDecimals(mhz_, 2)) + QStringLiteral(" MHz"), this));

    table->setHorizontalHeaderLabels({QStringLiteral("Обсерватория"), QStringLiteral("UTC"), QStringLiteral("Поток"),
                                      QStringLiteral("Частоты, MHz"), QStringLiteral("Примечание")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(insertButton);

    auto *layout = new QVBoxLayout(scrolledContent(this));
    layout->addLayout(source);
    layout->addWidget(sourceLabel);
    layout->addLayout(dayLine);
    layout->addWidget(table, 1);
    layout->addWidget(nearestLabel);
    // Lets the user select the lines with the mouse and copy them.
    nearestLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(spectrum, 1);
    layout->addLayout(actions);

    // Sets the idle state: both sources can be chosen and there is nothing to cancel.
    downloading(false);
    insertButton->setEnabled(false);
    progress->setRange(0, 1);
    progress->setValue(0);
    progress->setTextVisible(false);

    connect(downloadButton, &QPushButton::clicked, this, [this] { startDownload(); });
    connect(openButton, &QPushButton::clicked, this, [this] { openFile(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        // A cancelled fetch emits no finished signal, so the buttons are put back here instead of
        // in that handler.
        fetcher_.cancel();
        downloading(false);
    });
    connect(&fetcher_, &FluxFetcher::progress, this, [this](qint64 received, qint64 total) {
        const qint64 cap = qint64(sources_.limits.bodyCap);
        // An unknown length, reported as zero or less, gives the range 0 to 0, which Qt shows as a
        // busy bar. A known length is capped like the received count below, so with a cap of 1000
        // a total of 5000 gives the range 0 to 1000 and the bar is full at 1000 bytes.
        progress->setRange(0, total > 0 ? int(std::min(total, cap)) : 0);
        progress->setValue(int(std::min(received, cap)));
    });
    connect(&fetcher_, &FluxFetcher::finished, this, [this](const FluxFetch &fetched) {
        // Comes before the failure check, so the buttons return to idle after a failed download as
        // well. A failure then leaves the list shown before untouched.
        downloading(false);
        if (!fetched.failure.empty()) {
            dialogs_.showMessage(QString::fromStdString(fetched.failure));
            return;
        }
        showList(QByteArray::fromStdString(fetched.text), QString::fromStdString(fetched.source));
        // A warning does not stop the list from being used; it is told after the list is on
        // display.
        if (!fetched.warning.empty())
            dialogs_.showMessage(QString::fromStdString(fetched.warning));
    });
    // activated fires on the user's choice and not on setCurrentIndex(), which is why showList()
    // calls showDay() itself.
    connect(days, &QComboBox::activated, this, [this](int index) { showDay(index); });
    connect(table, &QTableWidget::itemSelectionChanged, this, [this] {
        // A row may be selected and still have no figure to insert, so the button follows
        // selectedFlux() and not the selection alone.
        insertButton->setEnabled(selectedFlux().has_value());
        spectrum->update();
    });
    connect(insertButton, &QPushButton::clicked, this, [this] {
        const QList<QTableWidgetItem *> items = table->selectedItems();
        const std::optional<int> flux = selectedFlux();
        if (!flux || items.isEmpty())
            return;
        // rows_ is in the table's order, so the table row serves as its index. Sorting the table
        // by itself would break this.
        const FluxTableRow &row = rows_[std::size_t(items.first()->row())];
        FluxSource source{row.name,     row.utc,     list_.days[std::size_t(dayIndex())].date, row.flux, row.span,
                          row.estimate, std::nullopt};
        // The offered figure carries how far the observatories disagree at that hour.
        if (isOffered(std::size_t(dayIndex()), row.observatory))
            source.spread = atTime_.spread;
        insert_(*flux, source);
        close();
    });
    if (!kept_.text.isEmpty()) {
        // Copied first, because showList() takes references and assigns kept_ while it still needs
        // its source argument.
        const Kept kept = kept_;
        showList(kept.text, kept.source);
    }
}

void FluxWindow::downloading(bool running)
{
    downloadButton->setEnabled(!running);
    openButton->setEnabled(!running);
    cancelButton->setEnabled(running);
    // Ends the busy display that a 0 to 0 range gives, whether the download finished, failed or
    // was cancelled.
    if (!running)
        progress->setRange(0, 1);
}

void FluxWindow::startDownload()
{
    downloading(true);
    // Shows a busy bar until the first progress signal brings a length.
    progress->setRange(0, 0);
    FluxFetchSettings settings{sources_.limits, sources_.keptFolder, false, QDateTime::currentSecsSinceEpoch()};
    // The second argument tests a downloaded body: it counts as usable if it parses as a flux feed
    // or list, by the same reader that showList() uses later.
    fetcher_.start(
        sources_.addresses,
        [](const std::string &body) { return std::holds_alternative<FluxFeed>(readFluxSource(body)); }, settings);
}

void FluxWindow::openFile()
{
    const QString path
        = dialogs_.askOpenFileName(QStringLiteral("Сохранённый список"),
                                   {QStringLiteral("Списки потока (*.txt *.json)"), QStringLiteral("Все (*)")});
    // An empty path means that no file was chosen, and the present list stays.
    if (path.isEmpty())
        return;
    // The reading is bounded by kMaxFluxListSize. A failure is shown and returns before
    // showList(), so neither the list nor the kept copy changes.
    const FileText saved = readTextFile(path.toStdString(), kMaxFluxListSize);
    if (saved.failure) {
        dialogs_.showMessage(QString::fromStdString(*saved.failure));
        return;
    }
    showList(QByteArray::fromStdString(saved.text), path);
}

void FluxWindow::showList(const QByteArray &body, const QString &source)
{
    const Outcome<FluxFeed> outcome = readFluxSource(std::string_view(body.constData(), std::size_t(body.size())));
    // Returns before list_ and kept_ are assigned, so a text that cannot be read costs the user
    // neither the list on display nor the one kept for the session.
    if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
        dialogs_.showMessage(QString::fromStdString(message->text));
        return;
    }
    const FluxFeed &feed = std::get<FluxFeed>(outcome);
    list_ = feed.list;
    kept_ = Kept{body, source};
    QString about
        = QStringLiteral("Список: ") + (source.isEmpty() ? QStringLiteral("—") : source)
          + (list_.issued.empty() ? QString() : QStringLiteral(", выпуск ") + QString::fromStdString(list_.issued));
    // Both counts are written when either is above zero, so one of them may read 0.
    if (!feed.refused.empty() || feed.dropped > 0) {
        about += QStringLiteral("\nНе учтено: ")
                 + QString::fromStdString(
                     russianCount((long long)feed.refused.size(), "значение", "значения", "значений")
                     + " с отметкой качества, "
                     + russianCount((long long)feed.dropped, "неполный отчёт", "неполных отчёта", "неполных отчётов"));
        QStringList refused;
        for (const std::string &line : feed.refused)
            refused << QString::fromStdString(line);
        sourceLabel->setToolTip(refused.join('\n'));
    }
    // An observatory's two reports of one time that differ: neither is shown, and both named.
    if (!feed.conflicting.empty()) {
        QStringList conflicting;
        for (const std::string &line : feed.conflicting)
            conflicting << QString::fromStdString(line);
        about += QStringLiteral("\nНе учтено, отчёты с разными значениями: ") + conflicting.join(QStringLiteral(", "));
    }
    sourceLabel->setText(about);
    // Has to come before the day is chosen below, since that choice looks at atTime_.
    showAtTime();
    // The items are added in the order of list_.days, so an index in the box is also an index into
    // the list.
    days->clear();
    for (const FluxDay &day : list_.days)
        days->addItem(QString::fromStdString(day.date));
    // With three days and an offered figure on the second, index is 1. With no offered figure and
    // no day with values, it is the last day, 2. An empty list gives -1, for which showDay() just
    // clears the table.
    const std::optional<std::size_t> newest = newestDayWithValues(list_);
    // The day of the figure offered for the measurement, else the newest with values.
    const int index = !atTime_.observatories.empty() ? int(atTime_.observatories.front().day)
                      : newest                       ? int(*newest)
                                                     : int(list_.days.size()) - 1;
    days->setCurrentIndex(index);
    showDay(index);
}

int FluxWindow::dayIndex() const
{
    // -1 stands for no day; callers that index list_.days rely on it being checked or on a row
    // being selected.
    return list_.days.empty() ? -1 : days->currentIndex();
}

std::optional<std::size_t> FluxWindow::selectedObservatory() const
{
    const QList<QTableWidgetItem *> items = table->selectedItems();
    if (items.isEmpty())
        return std::nullopt;
    // Each cell of a row carries the observatory's index, so the first selected item will do,
    // whichever column it is in.
    return std::size_t(items.first()->data(Qt::UserRole).toULongLong());
}

std::optional<int> FluxWindow::selectedFlux() const
{
    const QList<QTableWidgetItem *> items = table->selectedItems();
    // The role is set on cells only where the row has an insertable figure, so an invalid value
    // means there is none, which differs from a figure of 0.
    if (items.isEmpty() || !items.first()->data(kInsertableRole).isValid())
        return std::nullopt;
    return items.first()->data(kInsertableRole).toInt();
}

void FluxWindow::showDay(int index)
{
    // The table and rows_ are emptied together, even if the index turns out to be out of range, so
    // no row is left without its entry.
    table->setRowCount(0);
    rows_.clear();
    // Selecting a row further down enables it again through itemSelectionChanged; if no row gets
    // selected, it stays disabled.
    insertButton->setEnabled(false);
    if (index < 0 || std::size_t(index) >= list_.days.size())
        return;
    const FluxDay &day = list_.days[std::size_t(index)];
    if (!day.hasValues()) {
        spectrum->update();
        dialogs_.showMessage(QString::fromStdString(day.date) + QStringLiteral(" の値は一覧にありません"));
        return;
    }
    // Seconds since midnight UTC, then whole minutes: a measurement at 1000000000 leaves 6400
    // seconds, which is minute 106, or 01:46.
    const long long dayTime = sources_.measurement % 86400;
    const std::optional<std::size_t> nearest = nearestObservatory(list_, day, mhz_, int(dayTime / 60));
    // True just for the day that holds the offered figure. On other days the preselected row comes
    // from nearestObservatory() instead.
    const bool offeredHere = !atTime_.observatories.empty() && atTime_.observatories.front().day == std::size_t(index);
    rows_ = fluxTableRows(list_, day, mhz_);
    for (const FluxTableRow &entry : rows_) {
        const int row = table->rowCount();
        table->insertRow(row);
        const QStringList cells{QString::fromStdString(entry.name), QString::fromStdString(entry.utc),
                                QString::fromStdString(fluxFigure(entry.flux)), QString::fromStdString(entry.span),
                                entry.estimate ? QString::fromStdString(kFluxEstimateMark) : QString()};
        for (int column = 0; column < cells.size(); ++column) {
            // setItem() passes ownership to the table, which deletes the items when its row count
            // is set to 0.
            auto *item = new QTableWidgetItem(cells[column]);
            item->setData(Qt::UserRole, qulonglong(entry.observatory));
            if (entry.insertable)
                item->setData(kInsertableRole, *entry.insertable);
            table->setItem(row, column, item);
        }
        // Done after the row's cells are set, because the selection handler reads the insertable
        // figure from them. If nearest is empty the comparison is false for each row and nothing
        // is selected.
        if (offeredHere ? isOffered(std::size_t(index), entry.observatory) : nearest == entry.observatory)
            table->selectRow(row);
    }
    table->resizeColumnsToContents();
    spectrum->update();
}

bool FluxWindow::isOffered(std::size_t day, std::size_t column) const
{
    // The front entry alone is the offered one; the entries after it are the other observatories.
    // Both day and column must match, as the same observatory appears on other days too.
    return !atTime_.observatories.empty() && atTime_.observatories.front().day == day
           && atTime_.observatories.front().column == column;
}

void FluxWindow::showAtTime()
{
    // Depends on the list, the frequency and the moment of measurement, not on the day shown, so
    // it is worked out once per list and stays as the user moves between days.
    atTime_ = fluxAtTime(list_, mhz_, sources_.measurement);
    if (atTime_.observatories.empty()) {
        nearestLabel->setText(QStringLiteral("Нет значений в пределах 24 ч от измерения"));
        return;
    }
    QStringList lines;
    const std::vector<std::string> summary = fluxAtTimeLines(atTime_);
    // The first and last summary lines enclose those of the other observatories. front() and
    // back() need a summary that is not empty, hence the early return above.
    lines << QString::fromStdString(summary.front());
    for (const std::string &other : otherObservatoryLines(atTime_))
        lines << QString::fromStdString(other);
    lines << QString::fromStdString(summary.back());
    nearestLabel->setText(lines.join('\n'));
}
