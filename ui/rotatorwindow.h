// The window "Поворотка": the rotator's link and its state, the antenna's position beside the
// target, a button for each target, tracking, a stop and the dish's pointing offsets. Every
// call to the rotator is made on a thread of its own (station/rotatorthread.h).
#pragma once

#include "physics/utc.h"
#include "ui/fieldmemory.h"
// moc reads the headers without the compiler's macros, and <chrono> needs them.
#ifndef Q_MOC_RUN
#include "station/rotatorthread.h"
#include "station/target.h"
#endif

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class Dialogs;
class WindowChannel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class RotatorWindow : public QDialog
{
    Q_OBJECT

public:
    struct Page
    {
        std::string locator;      // the station's
        std::string settingsPath; // whose [ROTATOR] says which rotator and how to point it
        std::function<UtcTime()> clock;
        RotatorThread::Opener open;    // Hamlib's, or the tests' own
        FieldMemory *memory = nullptr; // the session's fields, where the form keeps them
    };
    RotatorWindow(Dialogs &dialogs, Page page, QWidget *parent);
    ~RotatorWindow() override;

    QLabel *link;    // "Связь: rotctld localhost:4533 — есть"
    QLabel *antenna; // "Антенна AZ= … EL= …"
    QLabel *target;  // "Цель AZ= … EL= …"
    QLabel *status;  // how the last pointing ended
    QPushButton *sunButton;
    QPushButton *moonButton;
    QPushButton *coldButton;
    QPushButton *satelliteButton;
    QPushButton *parkButton;
    QPushButton *fixedButton; // to az and el
    QLineEdit *az;
    QLineEdit *el;
    QLineEdit *coldOffset;
    QLineEdit *satelliteLongitude;
    QLineEdit *offsetAz;
    QLineEdit *offsetEl;
    QCheckBox *track; // "Следить": a target followed until "Стоп"
    QPushButton *stopButton;

private:
    void pointAt(TargetKind kind);

    Dialogs &dialogs_;
    Page page_;
    std::string linkName_;
    std::optional<RotatorChoice> choice_;
    std::shared_ptr<WindowChannel> channel_;
    std::unique_ptr<RotatorThread> thread_;
};
