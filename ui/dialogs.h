// The boxes the window shows, behind an interface so that tests can record them.
#pragma once

#include <QString>
#include <QStringList>

// What to do with work that is not saved yet.
enum class UnsavedAnswer { Save, Discard, Stay };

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
    // The save dialog: the chosen path, empty when cancelled. The filters are offered in order;
    // the one the user chose is written to chosenFilter.
    virtual QString askSaveFileName(const QString &caption, const QString &suggestedName, const QStringList &filters,
                                    QString &chosenFilter)
        = 0;
    // The open dialog: the chosen path, empty when cancelled.
    virtual QString askOpenFileName(const QString &caption, const QStringList &filters) = 0;
    // A question with "yes" and "no", "no" the default: true for "yes".
    virtual bool askYesNo(const QString &text) = 0;
    // Before unsaved work goes: save it, discard it, or stay with it (the default, and Esc).
    virtual UnsavedAnswer askUnsaved(const QString &text) = 0;
};
