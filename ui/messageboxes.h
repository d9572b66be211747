// The real boxes and the save dialog.
#pragma once

#include "ui/dialogs.h"
#include "ui/lastfolder.h"

class MessageBoxes : public Dialogs
{
public:
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    void showMathError(const QString &text) override;
    QString askSaveFileName(const QString &caption, const QString &suggestedName, const QStringList &filters,
                            QString &chosenFilter) override;
    QString askOpenFileName(const QString &caption, const QStringList &filters) override;
    bool askYesNo(const QString &text) override;
    UnsavedAnswer askUnsaved(const QString &text) override;

private:
    LastFolder folder_; // the file dialogs of the session open where the last one ended
};
