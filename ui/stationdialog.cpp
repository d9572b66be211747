// The station dialog: [STATION] and [ROTATOR] of the settings file shown, every field checked as
// its reader takes it, and the file written only when all of them read.
#include "ui/stationdialog.h"

#include "calc/gtrecord.h"
#include "runtime/exceptions.h"
#include "settings/rotatorsettings.h"
#include "settings/stationsettings.h"
#include "station/rotatoraddress.h"
#include "station/rotatorchoice.h"
#include "ui/dialogs.h"
#include "ui/formlayout.h"
#include "ui/toolwindowframe.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the station's and the rotator's settings from one file as editable fields, and puts them
// back only after every check has passed. The constructor fills, sizes and lays out the fields and
// connects the buttons. save() takes the texts back through the checkers, stops at the first
// complaint with the dialog still open, and otherwise writes both groups and accepts. The two
// share no parsed values, only the fields and settingsPath_: save() reads the rotator's settings
// from the file again, so keys without a field here are those the file holds at that moment.
StationDialog::StationDialog(Dialogs &dialogs, std::string settingsPath, std::function<void(QWidget *over)> openRotator,
                             QWidget *parent)
    : QDialog(parent),
      locator(new QLineEdit(this)),
      dish(new QLineEdit(this)),
      sunSize(new QLineEdit(this)),
      noiseFigure(new QLineEdit(this)),
      loss(new QLineEdit(this)),
      coldAzimuth(new QLineEdit(this)),
      coldElevation(new QLineEdit(this)),
      rotator(new QLineEdit(this)),
      lowestElevation(new QLineEdit(this)),
      parkAzimuth(new QLineEdit(this)),
      parkElevation(new QLineEdit(this)),
      rotatorButton(new QPushButton(QStringLiteral("&Поворотка…"), this)),
      saveButton(new QPushButton(QStringLiteral("&Сохранить"), this)),
      cancelButton(new QPushButton(QStringLiteral("От&мена"), this)),
      dialogs_(dialogs),
      settingsPath_(std::move(settingsPath))
{
    // The default QSize() is not valid, so frameToolWindow sets title, font and deletion on
    // closing but returns before resizing; the layout decides the first size.
    frameToolWindow(this, QStringLiteral("Станция"), QSize());
    // The settings are carried as text, so each value goes into its field without a conversion to
    // a number and back.
    const StationSettings saved = readStation(IniFile(settingsPath_));
    locator->setText(QString::fromStdString(saved.locator));
    // A placeholder shows only while the field is empty and is never part of text(), so a field
    // left empty reaches the checkers as an empty string, not as this example.
    locator->setPlaceholderText(QStringLiteral("напр. KP20le"));
    dish->setText(QString::fromStdString(saved.dishMm));
    dish->setPlaceholderText(QStringLiteral("напр. 3000"));
    sunSize->setText(QString::fromStdString(saved.sunDeg));
    sunSize->setPlaceholderText(QStringLiteral("0.5"));
    noiseFigure->setText(QString::fromStdString(saved.noiseFigureDb));
    noiseFigure->setPlaceholderText(QStringLiteral("0.5"));
    loss->setText(QString::fromStdString(saved.lossDb));
    loss->setPlaceholderText(QStringLiteral("0"));
    coldAzimuth->setText(QString::fromStdString(saved.coldAzimuth));
    coldElevation->setText(QString::fromStdString(saved.coldElevation));
    const RotatorSettings link = readRotatorSettings(IniFile(settingsPath_));
    // Host and port share one field: "localhost" and "4533" show as "localhost:4533", and an empty
    // port leaves "localhost" without a colon. save() splits them again.
    rotator->setText(QString::fromStdString(link.host + (link.port.empty() ? "" : ":" + link.port)));
    rotator->setPlaceholderText(QStringLiteral("localhost:4533"));
    lowestElevation->setText(QString::fromStdString(link.minElevation));
    lowestElevation->setPlaceholderText(QStringLiteral("5"));
    parkAzimuth->setText(QString::fromStdString(link.parkAzimuth));
    parkAzimuth->setPlaceholderText(QStringLiteral("0"));
    parkElevation->setText(QString::fromStdString(link.parkElevation));
    parkElevation->setPlaceholderText(QStringLiteral("90"));
    // These samples serve the fields' widths only; none is entered as a value.
    fitFieldToText(locator, QStringLiteral("FN31pr54aa"));
    fitFieldToText(dish, QStringLiteral("1000000.0"));
    fitFieldToText(sunSize, QStringLiteral("0.000"));
    fitFieldToText(noiseFigure, QStringLiteral("00.00"));
    fitFieldToText(loss, QStringLiteral("00.00"));
    fitFieldToText(coldAzimuth, QStringLiteral("000.0"));
    fitFieldToText(coldElevation, QStringLiteral("00.0"));
    fitFieldToText(rotator, QStringLiteral("rotator.local:45330"));
    fitFieldToText(lowestElevation, QStringLiteral("00.0"));
    fitFieldToText(parkAzimuth, QStringLiteral("000.0"));
    fitFieldToText(parkElevation, QStringLiteral("00.0"));

    // Created without a parent: addLayout below hands it to the outer layout, and the fields, made
    // as children of the dialog, move to the scrolled content widget.
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Локатор"), locator);
    fields->addRow(QStringLiteral("Диаметр, mm"), dish);
    fields->addRow(QStringLiteral("Размер Солнца, гр"), sunSize);
    fields->addRow(QStringLiteral("Кш МШУ, дБ"), noiseFigure);
    fields->addRow(QStringLiteral("Потери кабеля, дБ"), loss);
    fields->addRow(QStringLiteral("Холодное небо AZ, гр"), coldAzimuth);
    fields->addRow(QStringLiteral("Холодное небо EL, гр"), coldElevation);
    fields->addRow(QStringLiteral("Поворотка (rotctld)"), rotator);
    fields->addRow(QStringLiteral("Поворотка: мин. EL, гр"), lowestElevation);
    fields->addRow(QStringLiteral("Парковка AZ, гр"), parkAzimuth);
    fields->addRow(QStringLiteral("Парковка EL, гр"), parkElevation);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(rotatorButton);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(scrolledContent(this));
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Enter in a field therefore saves, as long as no other button has the focus.
    saveButton->setDefault(true);

    // The callback is moved into the connection, which keeps it as long as the dialog lives; it
    // gets the dialog itself as the window to open over.
    connect(rotatorButton, &QPushButton::clicked, this, [this, open = std::move(openRotator)] { open(this); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void StationDialog::save()
{
    // Only `written`, filled by readLocator, goes to the file later. The other results are there
    // because the checkers need somewhere to put them.
    std::string written;
    std::optional<double> mm;
    double degrees = 0;
    std::optional<StationReceiver> receiver;
    std::optional<SkyPosition> coldSky;
    // The whole list is built before the loop starts, so all five checks run even when the first
    // fails. Only the first problem in this order is shown: with a bad locator and a bad diameter,
    // the message is the locator's.
    for (const std::optional<CheckMessage> &problem :
         {readLocator(locator->text().toStdString(), written), readDishDiameter(dish->text().toStdString(), mm),
          readSunSize(sunSize->text().toStdString(), degrees),
          readReceiver(noiseFigure->text().toStdString(), loss->text().toStdString(), {}, receiver),
          readColdSky(coldAzimuth->text().toStdString(), coldElevation->text().toStdString(), coldSky)}) {
        if (problem) {
            dialogs_.showMessage(QString::fromStdString(problem->text));
            return;
        }
    }
    // The rotator's: its address as the command line reads it, its elevations and azimuth as
    // their options take them.
    RotatorSettings link = readRotatorSettings(IniFile(settingsPath_));
    // Trimmed first, so that a field of spaces counts as empty, which is allowed and means no
    // rotator address.
    const std::string address = rotator->text().trimmed().toStdString();
    // nullopt stands for both an empty field and a refused address; the next condition tells them
    // apart by looking at the text again.
    std::optional<RotatorAddress> read = address.empty() ? std::nullopt : readRotatorAddress(address);
    if (!address.empty() && !read) {
        dialogs_.showMessage(QStringLiteral("ローテーターは rotctld のアドレスを HOST か HOST:PORT で入れてください"));
        return;
    }
    // Cut at the last colon, so a path of "localhost:4533" gives the host "localhost". An empty
    // field clears the stored host.
    link.host = read ? read->path.substr(0, read->path.rfind(':')) : "";
    // The port is stored only if the typed text has a colon: "localhost:4533" stores "4533", while
    // "localhost" stores an empty port even if the parsed path carries one. The field then shows
    // the address as it was entered when the dialog next opens.
    link.port = read && address.find(':') != std::string::npos ? read->path.substr(read->path.rfind(':') + 1) : "";
    link.minElevation = lowestElevation->text().trimmed().toStdString();
    link.parkAzimuth = parkAzimuth->text().trimmed().toStdString();
    link.parkElevation = parkElevation->text().trimmed().toStdString();
    // Checked as the rotator reads them; the settings' own other keys are not the dialog's to refuse.
    RotatorSettings edited;
    // Just the five values that have a field here are copied for the check. What is written is
    // `link`, which still carries the other keys read from the file.
    edited.host = link.host;
    edited.port = link.port;
    edited.minElevation = link.minElevation;
    edited.parkAzimuth = link.parkAzimuth;
    edited.parkElevation = link.parkElevation;
    if (const std::optional<CheckMessage> problem = checkRotatorSettings(edited)) {
        dialogs_.showMessage(QString::fromStdString(problem->text));
        return;
    }
    // Opened only after all checks, and shared by both writes, so the second works on the same
    // object as the first.
    IniFile file(settingsPath_);
    try {
        // The values are matched by position and all are strings, so two swapped entries would
        // still compile; keep them in the order of StationSettings.
        writeStation(file, {written, dish->text().toStdString(), sunSize->text().toStdString(),
                            noiseFigure->text().toStdString(), loss->text().toStdString(),
                            coldAzimuth->text().toStdString(), coldElevation->text().toStdString()});
        writeRotatorSettings(file, link);
    } catch (const Exception &error) {
        // The dialog stays open with its fields untouched, so the user can try again.
        dialogs_.showError(QString::fromStdString(defaultErrorText(error)));
        return;
    }
    // Reached only when both writes returned. Closing also deletes the dialog, because
    // frameToolWindow set WA_DeleteOnClose.
    accept();
}
