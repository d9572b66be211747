// Modal boxes with one OK button that is both the default and the escape button. Without a
// parent, a box's frame is centred on the screen and QMessageBox keeps its text within half
// the screen's width, long words included.
#include "ui/messageboxes.h"

#include "ui/applicationtitle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QLayout>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>

namespace {

// What the box leaves beside its text: the icon, the margins, the frame.
constexpr int kBesideText = 120;

// A run of text with no place to break it (a pasted number of 200 digits) that is wider than
// the box may be would run past its right edge: such a run may break anywhere. Text that can
// break where lines break, Japanese between its characters, stays as it is.
QString breakableLongRuns(const QString &text, const QFontMetrics &metrics, int width)
{
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    QString result;
    qsizetype start = 0;
    for (qsizetype end = lines.toNextBoundary(); end != -1; end = lines.toNextBoundary()) {
        const QString run = text.mid(start, end - start);
        if (metrics.horizontalAdvance(run) <= width) {
            result += run;
        } else {
            for (qsizetype i = 0; i < run.size(); ++i)
                result += i + 1 < run.size() ? run.mid(i, 1) + QChar(0x200B) : run.mid(i, 1); // a zero-width space
        }
        start = end;
    }
    return result;
}

// QMessageBox sizes itself whenever its layout asks, up to a width of its own choosing; this
// one then holds its frame to half the screen and keeps that frame in the screen's middle.
class FittedBox : public QMessageBox
{
public:
    FittedBox(Icon icon, const QString &title) : QMessageBox(icon, title, QString(), QMessageBox::Ok) {}

    QRect area() const { return screen() ? screen()->availableGeometry() : QRect(); }

protected:
    bool event(QEvent *event) override
    {
        const bool done = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
            fit();
        return done;
    }

private:
    void fit()
    {
        const QRect screenArea = area();
        const int frame = frameGeometry().width() - width();
        const int most = screenArea.width() / 2 - frame;
        if (width() > most) {
            const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(most) : this->height();
            setFixedSize(most, std::max(height, minimumSizeHint().height()));
        }
        const QRect outer = frameGeometry();
        move(screenArea.center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
};

void showBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    FittedBox box(icon, title);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    // An address the box shows can be copied out of it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.setText(breakableLongRuns(text, box.fontMetrics(), box.area().width() / 2 - kBesideText));
    // The frame is known only once the window is on the screen.
    QTimer::singleShot(0, &box, [&box] { QCoreApplication::postEvent(&box, new QEvent(QEvent::LayoutRequest)); });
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
    const QString chosen = QFileDialog::getSaveFileName(nullptr, caption, folder_.suggest(suggestedName),
                                                        filters.join(QStringLiteral(";;")), &chosenFilter,
                                                        QFileDialog::DontUseNativeDialog);
    folder_.remember(chosen);
    return chosen;
}

QString MessageBoxes::askOpenFileName(const QString &caption, const QStringList &filters)
{
    const QString chosen
        = QFileDialog::getOpenFileName(nullptr, caption, folder_.folder(), filters.join(QStringLiteral(";;")), nullptr,
                                       QFileDialog::DontUseNativeDialog);
    folder_.remember(chosen);
    return chosen;
}

bool MessageBoxes::askYesNo(const QString &text)
{
    FittedBox box(QMessageBox::Question, applicationTitle(QCoreApplication::applicationFilePath()));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    return box.exec() == QMessageBox::Yes;
}

UnsavedAnswer MessageBoxes::askUnsaved(const QString &text)
{
    FittedBox box(QMessageBox::Warning, applicationTitle(QCoreApplication::applicationFilePath()));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    default:
        return UnsavedAnswer::Stay;
    }
}
