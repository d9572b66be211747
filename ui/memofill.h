// A report put into a read-only memo by parts: a long one goes in between the window's events,
// so that the window answers while a hundred thousand rows go in. What needs the whole text
// (select all, copy, the end of the text, the context menu) has the rest put in first.
#pragma once

#include "calc/outcome.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QPlainTextEdit;

class MemoFill : public QObject
{
    Q_OBJECT

public:
    // A report up to this long (15001 rows of a fine rib table) is put in at once: it is whole
    // when setLines returns.
    static constexpr qsizetype kWholeLines = 16384;
    // A longer one goes in by parts of this many lines, one between two of the window's
    // events: some 20 ms each.
    static constexpr qsizetype kPartLines = 8192;

    explicit MemoFill(QPlainTextEdit *memo);

    // The report in place of what the memo held, the view and the cursor on its first line.
    void setLines(const ReportLines &lines);
    // The rest of the report, now.
    void finish();
    bool filling() const { return next_ < text_.size(); }
    QPlainTextEdit *memo() const { return memo_; }

signals:
    // The whole report is in the memo.
    void filled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Up to `lines` more lines at the end of the memo.
    void putIn(qsizetype lines);

    QPlainTextEdit *memo_;
    QString text_;       // the whole report, LF after every line
    qsizetype next_ = 0; // where the part not yet in the memo starts
    QTimer timer_;
};
