// Enter and Return press the focused button, as a keyboard user expects; Qt does so only
// inside a QDialog, and the main window is none.
#pragma once

#include <QObject>

class QWidget;

class EnterPressesButton : public QObject
{
    Q_OBJECT

public:
    // Watches every push button inside the window, for as long as the window lives.
    explicit EnterPressesButton(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
