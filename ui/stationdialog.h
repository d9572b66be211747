// The window "Станция": the station's Maidenhead locator, dish diameter, the sun's size and the
// receiver's noise figure and cable loss, and where the cold sky is read, kept in the settings
// file for the G/T record; and the rotator's rotctld, lowest elevation and park position.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class Dialogs;
class QLineEdit;
class QPushButton;

class StationDialog : public QDialog
{
    Q_OBJECT

public:
    // Shows what the settings file holds; "Сохранить" checks the fields and saves them.
    // "Поворотка…" opens the rotator's window over the dialog (which blocks the form) with what
    // the file holds.
    StationDialog(Dialogs &dialogs, std::string settingsPath, std::function<void(QWidget *over)> openRotator,
                  QWidget *parent);

    QLineEdit *locator;
    QLineEdit *dish;
    QLineEdit *sunSize;
    QLineEdit *noiseFigure;
    QLineEdit *loss;
    QLineEdit *coldAzimuth;
    QLineEdit *coldElevation;
    QLineEdit *rotator; // rotctld's HOST or HOST:PORT
    QLineEdit *lowestElevation;
    QLineEdit *parkAzimuth;
    QLineEdit *parkElevation;
    QPushButton *rotatorButton;
    QPushButton *saveButton;
    QPushButton *cancelButton;

private:
    void save();

    Dialogs &dialogs_;
    std::string settingsPath_;
};
