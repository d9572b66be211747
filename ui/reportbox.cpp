// Report boxes: scroll bars where needed, and every copy (keys, menu, button) with CR LF ends.
#include "ui/reportbox.h"

#include "ui/memotext.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>

namespace {

// Copying by key or by menu ends here, and the text comes from reportSelection(). makeReportBox()
// sets up both ways: a ReportCopy filter on the box for the key and a custom context menu whose
// copy entry is rewired. An empty selection leaves the clipboard as it was.
void copySelection(const QPlainTextEdit *box)
{
    const QString text = reportSelection(box);
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

} // namespace

QString reportSelection(const QPlainTextEdit *box)
{
    const QTextCursor cursor = box->textCursor();
    if (!cursor.hasSelection())
        return QString();
    // characterCount() includes the document's final separator: "abc" counts 4, and selecting it
    // all ends at 3, which is 4 - 1.
    if (cursor.selectionStart() == 0 && cursor.selectionEnd() >= box->document()->characterCount() - 1)
        return memoText(box);
    // A document keeps a paragraph separator where the text had its line end.
    return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
}

void holdItsLines(QPlainTextEdit *box)
{
    const QFontMetrics metrics(box->font());
    const QStringList lines = box->toPlainText().split('\n');
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The frame and the document margin each lie on both sides, hence the doubling.
    const int margins = 2 * (box->frameWidth() + qCeil(box->document()->documentMargin()));
    const int scrollBar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
    // One average character is spare width. Ten lines spaced 15 pixels apart need 150 in height,
    // plus margins and a scroll bar.
    box->setMinimumSize(widest + margins + metrics.averageCharWidth() + scrollBar,
                        int(lines.size()) * metrics.lineSpacing() + margins + scrollBar);
}

void makeReportBox(QPlainTextEdit *box)
{
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The filter is the box's child, so it is deleted with the box.
    new ReportCopy(box);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(box, &QWidget::customContextMenuRequested, box, [box](const QPoint &at) {
        QMenu *menu = reportContextMenu(box);
        // popup() returns at once, so the menu has to delete itself on closing.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(box->viewport()->mapToGlobal(at));
    });
}

QMenu *reportContextMenu(QPlainTextEdit *box)
{
    QMenu *menu = box->createStandardContextMenu();
    // Qt names the standard entries; its copy would give the document's LF.
    if (QAction *copy = menu->findChild<QAction *>(QStringLiteral("edit-copy"))) {
        // Without this Qt's own copy would run as well as ours.
        QObject::disconnect(copy, &QAction::triggered, nullptr, nullptr);
        QObject::connect(copy, &QAction::triggered, box, [box] { copySelection(box); });
    }
    return menu;
}

ReportCopy::ReportCopy(QPlainTextEdit *box) : QObject(box), box_(box)
{
    box->installEventFilter(this);
}

bool ReportCopy::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        copySelection(box_);
        // Returning true keeps the key from the box, whose own copy would otherwise replace the
        // clipboard text.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
