// A small window with the picture of a dish's profile.
#pragma once

#include "calc/dishprofile.h"

#include <QDialog>

class ProfileWindow : public QDialog
{
    Q_OBJECT

public:
    ProfileWindow(DishProfile profile, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DishProfile profile_;
};
