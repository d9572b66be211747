// The window "Луна": the moon for the station's locator, following the clock every second or
// at a typed time; with the budget window's dish and receiver its noise and, with a power, the
// own echo; and a chart of the next 24 hours.
#pragma once

#include "calc/moon.h"
#include "ui/fieldmemory.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;

class MoonWindow : public QDialog
{
    Q_OBJECT

public:
    // The station's locator and, where the budget has one, its dish and receiver.
    // Its fields kept in the memory for the session where one is given.
    MoonWindow(const std::string &locator, const std::optional<BudgetFields> &station, std::function<UtcTime()> clock,
               FieldMemory *memory, QWidget *parent);

    // The table's lines, or the message of the field that failed.
    QStringList tableLines() const;
    const std::optional<MoonResult> &result() const { return result_; }

    QLineEdit *locator;
    QLineEdit *time; // empty: the clock's
    QLineEdit *power;
    QLineEdit *txLoss;
    QLineEdit *bandwidth;
    QLineEdit *measured;
    QTableWidget *table;
    QLabel *message;
    QWidget *chart;

    // The clock's second: the table follows it where no time is typed.
    void tick();

private:
    void recompute();

    std::optional<BudgetFields> station_;
    std::function<UtcTime()> clock_;
    std::optional<MoonResult> result_;
    std::vector<MoonHour> hours_;
    long long chartStart_ = 0; // the minute the chart was drawn from
    QTimer *timer_;
};
