// The window "Журнал измерений": the saved measurements newest first, by band, with the
// band's G/T against date; a record opens back into the series window, is deleted after a
// question, and the table is exported as CSV.
#pragma once

#include "journal/measurementlog.h"
#include "render/gthistorychart.h"

#include <QDialog>

#include <functional>
#include <vector>

class Dialogs;
class QComboBox;
class QFileSystemWatcher;
class QPushButton;
class QTableWidget;

class LogWindow : public QDialog
{
    Q_OBJECT

public:
    using Open = std::function<void(const LogRecord &record)>;
    LogWindow(Dialogs &dialogs, Open open, QWidget *parent);

    // Reads the log again; a log that cannot be opened shows its message and an empty table.
    void reload();
    // The records of the chosen band, as the table shows them.
    const std::vector<LogRecord> &shown() const { return shown_; }
    QString chartTitle() const;
    // The chart's points: each band a series of its own where all are shown.
    std::vector<GtHistoryPoint> history() const;

    QComboBox *bands;
    QTableWidget *table;
    QWidget *chart;
    QPushButton *openButton;
    QPushButton *deleteButton;
    QPushButton *exportButton;
    QPushButton *chartButton;
    QPushButton *refreshButton;

private:
    // Each button only where it has something to act on: a record to open or delete, records
    // to export or draw.
    void enableButtons();
    void showBand();
    std::optional<std::size_t> selected() const;
    void openRecord(LogRecord record);
    void removeSelected();
    void exportCsv();
    void saveChart();

    Dialogs &dialogs_;
    Open open_;
    std::vector<LogRecord> all_;
    std::vector<Band> bands_; // the combo's after "Все", in order
    std::vector<LogRecord> shown_;
    QFileSystemWatcher *watcher_;
};
