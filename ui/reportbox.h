// A read-only report box as every window has it: scroll bars where the text does not fit, and
// every copy out of it (Ctrl+C, the context menu's copy, "Копировать") with CR LF line ends.
#pragma once

#include <QObject>

class QMenu;
class QPlainTextEdit;

// Scroll bars as needed, and the copies with CR LF; for a box whose context menu is the
// standard one.
void makeReportBox(QPlainTextEdit *box);

// The box no smaller than its lines, so that no figure of a short report hides behind its
// scroll bars when the window is made small.
void holdItsLines(QPlainTextEdit *box);

// The box's standard context menu with its copy giving CR LF, for a window that adds to it.
QMenu *reportContextMenu(QPlainTextEdit *box);

// The selection's text as it leaves the box, each line ended by CR LF (the last only where
// the selection takes its line end); the whole text where nothing is selected.
QString reportSelection(const QPlainTextEdit *box);

// Ctrl+C on the box: its selection with CR LF.
class ReportCopy : public QObject
{
    Q_OBJECT

public:
    explicit ReportCopy(QPlainTextEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *box_;
};
