// A QPlainTextEdit keeps blocks, not line ends: its lines are joined with LF inside and with
// CR LF wherever the text leaves the box.
#include "ui/memotext.h"

#include <QPlainTextEdit>
#include <QScrollBar>

void setMemoLines(QPlainTextEdit *memo, const ReportLines &lines)
{
    std::string text;
    std::size_t size = 0;
    for (const std::string &line : lines)
        size += line.size() + 1;
    text.reserve(size);
    for (const std::string &line : lines) {
        text += line;
        text += '\n';
    }
    memo->setPlainText(QString::fromStdString(text));
    memo->moveCursor(QTextCursor::Start);
    memo->verticalScrollBar()->setValue(0);
}

void setMemoText(QPlainTextEdit *memo, const QString &text)
{
    memo->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

QString memoText(const QPlainTextEdit *memo)
{
    return memo->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}
