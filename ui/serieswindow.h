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

    // The last series not saved to the log, kept by the main window for the session, so that
    // "Серия…" shows it again.
    struct Kept
    {
        std::vector<SeriesReading> readings;
        QString note;
        bool unsaved = false; // not saved, and not discarded after the question
    };
    SeriesWindow(Dialogs &dialogs, const MathLibrary &math, Page page, Kept &kept, QWidget *parent);

    // Replaces the table's readings: a logged measurement's (saved) or new ones (not saved).
    enum class Readings { Saved, New };
    // Saved ones with the log's id of their record are that record: a change amends it.
    void setReadings(const std::vector<SeriesReading> &readings, const std::string &note, Readings which,
                     std::optional<long long> loggedId = std::nullopt);
    // Before the window goes: true when nothing unsaved is lost, after asking whether to save
    // it, discard it or stay.
    bool mayClose();
    void reject() override;

    // How the form opens it: the page, the session's series, and the readings and note to show
    // where there are any.
    struct Opening
    {
        Page page;
        Kept &kept;
        std::vector<SeriesReading> readings;
        std::string note;
        Readings which = Readings::New;
        std::optional<long long> loggedId; // the log's record they are, where they are one
    };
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
    // After the user's change: the series is unsaved, and kept for the session.
    void changed();
    void recompute();
    void copy();
    // Saves the series to the log; false, after saying why, when it is not saved.
    bool save();

    Dialogs &dialogs_;
    const MathLibrary &math_;
    Page page_;
    Kept &kept_;
    bool unsaved_ = false;
    bool filling_ = false;
    // The log's record of the series as last saved or opened, to tell a change from none.
    struct Logged
    {
        long long id = 0;
        std::vector<SeriesReading> readings;
        QString note;
    };
    std::optional<Logged> logged_;
};
