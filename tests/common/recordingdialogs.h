// Boxes that record what they would have shown, in order, each as "kind: text".
#pragma once

#include "ui/dialogs.h"

#include <QStringList>

class RecordingDialogs : public Dialogs
{
public:
    void showMessage(const QString &text) override { shown << "message: " + text; }
    void showError(const QString &text) override { shown << "error: " + text; }
    void showMathError(const QString &text) override { shown << "math: " + text; }
    // Answers with savePath and saveFilter, as if the user had chosen them.
    QString askSaveFileName(const QString &caption, const QString &, const QStringList &filters,
                            QString &chosenFilter) override
    {
        shown << "save: " + caption;
        offeredFilters = filters;
        if (!saveFilter.isEmpty())
            chosenFilter = saveFilter;
        return savePath;
    }

    QStringList taken()
    {
        QStringList all = shown;
        shown.clear();
        return all;
    }

    // Answers with openPath.
    QString askOpenFileName(const QString &caption, const QStringList &filters) override
    {
        shown << "open: " + caption;
        offeredFilters = filters;
        return openPath;
    }

    // Answers with `answer`.
    bool askYesNo(const QString &text) override
    {
        shown << "ask: " + text;
        return answer;
    }

    // Answers with `unsavedAnswer`.
    UnsavedAnswer askUnsaved(const QString &text) override
    {
        shown << "unsaved: " + text;
        return unsavedAnswer;
    }

    QStringList shown;
    bool answer = true;
    UnsavedAnswer unsavedAnswer = UnsavedAnswer::Stay;
    QString openPath;
    QString savePath;
    QString saveFilter;
    QStringList offeredFilters;
};
