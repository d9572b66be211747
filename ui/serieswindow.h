// The window "Серия измерений": a table of sun-noise readings, the series' mean, spread and
// G/T with its interval, recomputed at every change, and its saving to the measurement log.
#pragma once

#include "calc/gtseries.h"
#include "runtime/mathlibrary.h"

#include <QDialog>

#include <functional>
#include <vector>

class Dialogs;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class SeriesWindow : public QDialog
{
    Q_OBJECT

public:
    // What the window takes from the G/T page whenever it recomputes or adds a reading.
    struct Page
    {
        std::function<SunNoiseFields()> fields; // the flux and the frequency
        std::function<SeriesReading()> reading; // the page's current reading
        std::function<GtRecord()> record;       // the time, station and flux source
    };

    SeriesWindow(Dialogs &dialogs, const MathLibrary &math, Page page, QWidget *parent);

    // Replaces the table's readings, as when a logged measurement is opened.
    void setReadings(const std::vector<SeriesReading> &readings, const std::string &note);
    std::vector<SeriesReading> readings() const;
    // The report shown, one line an entry; or the message of the failed check.
    QStringList reportLines() const;

    QTableWidget *table;
    QPushButton *addButton;
    QPushButton *removeButton;
    QPushButton *copyButton;
    QPushButton *saveButton;
    QLineEdit *note;
    QPlainTextEdit *result;
    QLabel *status;

private:
    void addRow(const SeriesReading &reading);
    void recompute();
    void copy();
    void save();

    Dialogs &dialogs_;
    const MathLibrary &math_;
    Page page_;
    bool filling_ = false;
};
