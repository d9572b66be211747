// The window "Бюджет станции": the dish of the design page and the receiver of the station
// dialog against the G/T page's flux and its last sun noise measured; the system temperature's
// parts as a bar, the sun noise predicted beside the one measured, and what the difference says.
#pragma once

#include "calc/budget.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

class BudgetWindow : public QDialog
{
    Q_OBJECT

public:
    // What the window starts from: the pages' fields and the station's receiver, as texts.
    struct Start
    {
        std::string mhz, diameterMm, efficiency, noiseFigureDb, lossDb, fluxSfu, measuredDb;
        double sunDiameterDeg = 0.5;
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

private:
    void recompute();

    double sunDiameterDeg_;
    std::optional<BudgetResult> result_;
};
