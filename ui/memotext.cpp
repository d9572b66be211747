// A QPlainTextEdit keeps blocks, not line ends: its lines are joined with LF inside and with
// CR LF wherever the text leaves the box.
#include "ui/memotext.h"

#include <QPlainTextEdit>
#include <QTextDocument>

void setMemoText(QPlainTextEdit *memo, const QString &text)
{
    // The text goes into the document, not through the box, and in front of the box's cursor,
    // which keeps its place at the start: the box would otherwise lay out the first line at
    // once to show its cursor, and a text on a hidden page would cost its font at start-up.
    // The box lays the text out when it is first painted.
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(0);
    cursor.setKeepPositionOnInsert(true);
    memo->setTextCursor(cursor);
    memo->document()->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

QString memoText(const QPlainTextEdit *memo)
{
    return memo->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}
