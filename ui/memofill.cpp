// A report put into a read-only memo by parts.
#include "ui/memofill.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Keys that act on the text as a whole.
bool needsWholeText(const QKeyEvent *key)
{
    for (const QKeySequence::StandardKey whole : {QKeySequence::SelectAll, QKeySequence::Copy,
                                                  QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument})
        if (key->matches(whole))
            return true;
    return false;
}

} // namespace

// The memo is the parent, so the fill is deleted together with it.
MemoFill::MemoFill(QPlainTextEdit *memo) : QObject(memo), memo_(memo)
{
    timer_.setSingleShot(true);
    // A zero timer fires once the waiting events are handled, and it is started again only while
    // text is left, so the window gets its turn between two parts.
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] {
        putIn(kPartLines);
        if (filling())
            timer_.start();
    });
    memo_->installEventFilter(this);
}

void MemoFill::setLines(const ReportLines &lines)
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
    text_ = QString::fromStdString(text);
    next_ = 0;
    memo_->clear();
    // A report of 16384 lines goes in whole; one of 16385 gets 8192 lines here, then 8192 and 1
    // from the timer.
    putIn(static_cast<qsizetype>(lines.size()) <= kWholeLines ? kWholeLines : kPartLines);
    memo_->moveCursor(QTextCursor::Start);
    memo_->verticalScrollBar()->setValue(0);
    if (filling())
        timer_.start();
    else
        timer_.stop();
}

void MemoFill::finish()
{
    timer_.stop();
    putIn(text_.size());
}

void MemoFill::putIn(qsizetype lines)
{
    if (!filling())
        return;
    qsizetype end = next_;
    // Each line must end with LF: without the last one indexOf would return -1 and end would fall
    // back to 0.
    for (qsizetype line = 0; line < lines && end < text_.size(); ++line)
        end = text_.indexOf(QLatin1Char('\n'), end) + 1;
    // Nothing to undo in a read-only box: no undo step is kept for the parts.
    QTextDocument *document = memo_->document();
    document->setUndoRedoEnabled(false);
    // A separate cursor adds the text, so the user's own cursor and selection are not used for it.
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringView(text_).sliced(next_, end - next_).toString());
    next_ = end;
    // The state is emptied before the signal, so a slot already sees filling() as false and may
    // call setLines again.
    if (!filling()) {
        text_.clear();
        next_ = 0;
        emit filled();
    }
}

bool MemoFill::eventFilter(QObject *watched, QEvent *event)
{
    // The rest goes in before the event is passed on, so the memo handles the key with the whole
    // text in place.
    if (filling() && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && needsWholeText(static_cast<QKeyEvent *>(event)))
        finish();
    return QObject::eventFilter(watched, event);
}
