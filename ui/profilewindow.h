// A small window with the picture of a dish's profile, which it saves as PNG or SVG.
#pragma once

#include "calc/dishprofile.h"

#include <QDialog>

class Dialogs;
class QPushButton;

class ProfileWindow : public QDialog
{
    Q_OBJECT

public:
    ProfileWindow(Dialogs &dialogs, DishProfile profile, QWidget *parent);

    QWidget *picture;
    QPushButton *saveButton;

private:
    void savePicture();

    Dialogs &dialogs_;
    DishProfile profile_;
};
