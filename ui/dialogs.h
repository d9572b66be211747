// The boxes the window shows, behind an interface so that tests can record them.
#pragma once

#include <QString>

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // The modal message box of the input checks: no icon, one OK button.
    virtual void showMessage(const QString &text) = 0;
    // The default error box for an exception that leaves a handler: the stop icon.
    virtual void showError(const QString &text) = 0;
    // The math-library error box, "log10: SING error" and the like.
    virtual void showMathError(const QString &text) = 0;
};
