// The window "Бюджет станции": the dish of the design page and the receiver of the station
// dialog against the G/T page's flux and its last sun noise measured; the system temperature's
// parts as a bar, the sun noise predicted beside the one measured, and what the difference says.
#pragma once

#include "calc/budget.h"
#include "ui/fieldmemory.h"
#include "physics/utc.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class BudgetWindow : public QDialog
{
    Q_OBJECT

public:
    // What the window starts from: the pages' fields and the station's receiver, as texts.
    struct Start
    {
        std::string mhz, diameterMm, efficiency, noiseFigureDb, lossDb, fluxSfu, measuredDb;
        double sunDiameterDeg = 0.5;
        std::string locator;                  // the station's, for the moon
        std::function<UtcTime()> clock;       // the moon window's
        FieldMemory *memory = nullptr;        // the session's, where the form keeps one
        std::optional<double> measuredFigure; // the G/T page's own, that measuredDb shows
    };
    BudgetWindow(Start start, QWidget *parent);

    const std::optional<BudgetResult> &result() const { return result_; }
    QStringList reportLines() const;

    QLineEdit *mhz;
    QLineEdit *diameter;
    QLineEdit *efficiency;
    QLineEdit *noiseFigure;
    QLineEdit *loss;
    QLineEdit *flux;
    QLineEdit *measured;
    QLineEdit *groundY;
    QLineEdit *bandwidth;
    QLineEdit *integration;
    QPlainTextEdit *report;
    QWidget *chart;
    QPushButton *moonButton;

private:
    void recompute();
    // The fields as the budget reads them.
    BudgetFields budgetFields() const;

    double sunDiameterDeg_;
    std::optional<double> measuredFigure_;
    std::string locator_;
    std::function<UtcTime()> clock_;
    FieldMemory *memory_;
    std::optional<BudgetResult> result_;
};
