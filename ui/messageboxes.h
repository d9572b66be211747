// The real boxes, as QMessageBox dialogs.
#pragma once

#include "ui/dialogs.h"

class MessageBoxes : public Dialogs
{
public:
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    void showMathError(const QString &text) override;
};
