// Modal boxes with one OK button that is both the default and the escape button. Without a
// parent, a box is centred on the screen and QMessageBox keeps its text within half the
// screen's width.
#include "ui/messageboxes.h"

#include "ui/applicationtitle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

void showBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void MessageBoxes::showMessage(const QString &text)
{
    showBox(QMessageBox::NoIcon, applicationTitle(QCoreApplication::applicationFilePath()), text);
}

void MessageBoxes::showError(const QString &text)
{
    showBox(QMessageBox::Critical, applicationTitle(QCoreApplication::applicationFilePath()), text);
}

void MessageBoxes::showMathError(const QString &text)
{
    showBox(QMessageBox::Critical, programFileName(QCoreApplication::applicationFilePath()), text);
}

QString MessageBoxes::askSaveFileName(const QString &caption, const QString &suggestedName, const QStringList &filters,
                                      QString &chosenFilter)
{
    // Qt's own dialog, so that it speaks Japanese with the rest of the window.
    return QFileDialog::getSaveFileName(nullptr, caption, QDir::home().filePath(suggestedName),
                                        filters.join(QStringLiteral(";;")), &chosenFilter,
                                        QFileDialog::DontUseNativeDialog);
}

QString MessageBoxes::askOpenFileName(const QString &caption, const QStringList &filters)
{
    return QFileDialog::getOpenFileName(nullptr, caption, QDir::homePath(), filters.join(QStringLiteral(";;")), nullptr,
                                        QFileDialog::DontUseNativeDialog);
}
