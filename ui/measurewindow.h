// The window "Измерение": the measurement run from the G/T page, its settings, "Старт" and
// "Стоп", the live strip chart with the sun and cold-sky dwells marked, the antenna against its
// target, the series filling up, and at the end the report with "В серию" and "Сохранить в
// журнал". The run is made on threads of its own (station/measurementthread.h).
#pragma once

#include "ui/fieldmemory.h"
// moc reads the headers without the compiler's macros, and <chrono> needs them.
#ifndef Q_MOC_RUN
#include "calc/gtseries.h"
#include "runtime/mathlibrary.h"
#include "station/measurementfields.h"
#include "station/measurementthread.h"
#endif

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Dialogs;
class WindowChannel;
class QCheckBox;
class QComboBox;
class SoundCardMeter;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class PictureView;

class MeasureWindow : public QDialog
{
    Q_OBJECT

public:
    struct Page
    {
        MeasurementFields station;         // the locator, dish, receiver and frequency
        std::function<std::string()> flux; // the G/T page's, read at the run's end
        std::string settingsPath;          // whose [ROTATOR] and [RECEIVER] say what to use
        RotatorThread::Opener open;        // Hamlib's, or the tests' own
        std::function<void(const std::vector<SeriesReading> &, const std::string &note)> toSeries;
        FieldMemory *memory = nullptr; // the session's fields, where the form keeps them
    };
    MeasureWindow(Dialogs &dialogs, const MathLibrary &math, Page page, QWidget *parent);
    ~MeasureWindow() override;

    QComboBox *input;    // "rtl_tcp", or a sound input
    QLineEdit *receiver; // rtl_tcp's address
    QLineEdit *loMhz;
    QLineEdit *rateHz;
    QLineEdit *gainDb;
    QLineEdit *cycles;
    QLineEdit *dwell;
    QLineEdit *settle;
    QLineEdit *coldOffset;
    QCheckBox *scan;
    QLineEdit *scanDwell;
    QLabel *antenna; // "Антенна AZ= … EL= …"
    QLabel *target;  // "Цель AZ= … EL= …"
    QLabel *status;  // the last step, or how the run ended
    PictureView *chart;
    QPlainTextEdit *readings; // the series as it fills up
    QPlainTextEdit *report;
    QPushButton *startButton;
    QPushButton *stopButton;
    QPushButton *seriesButton;
    QPushButton *logButton;

private:
    void startRun();
    void runEnded(const MeasurementResult &result);
    void saveToLog();

    Dialogs &dialogs_;
    const MathLibrary &math_;
    Page page_;
    std::shared_ptr<WindowChannel> channel_;
    std::unique_ptr<MeasurementThread> thread_;
    std::optional<MeasurementSetup> setup_;
    std::vector<TimedPower> powers_;
    std::vector<CycleReading> cycles_;
    std::optional<MeasurementResult> result_;
    std::optional<MeasuredSeries> measured_;
    bool logged_ = false;
    SoundCardMeter *meter_;
};
