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

    QStringList taken()
    {
        QStringList all = shown;
        shown.clear();
        return all;
    }

    QStringList shown;
};
