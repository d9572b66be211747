// The tool windows' frame: the main window's font (a window does not inherit it), the first
// size bounded by the screen's available room, the field rows and the report's text.
#include "ui/toolwindowframe.h"

#include "ui/formlayout.h"

#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

void frameToolWindow(QDialog *window, const QString &title, QSize size)
{
    window->setWindowTitle(title);
    window->setFont(windowFont());
    window->setAttribute(Qt::WA_DeleteOnClose);
    const QWidget *over = window->parentWidget();
    const QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!size.isValid())
        return;
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size());
    window->resize(size);
}

namespace {

// As small as its content can be, as far as the screen has room: the window cannot be shrunk
// to hide what it shows where the screen would show it whole, and still fits a small screen.
class ContentArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize minimumSizeHint() const override
    {
        const QWidget *content = widget();
        const QScreen *shownOn = window()->screen();
        if (!content || !shownOn)
            return QScrollArea::minimumSizeHint();
        const QSize decoration = window()->frameGeometry().size() - window()->size();
        return content->minimumSizeHint().boundedTo(shownOn->availableGeometry().size() - decoration);
    }

protected:
    // A content that grows (a longer line, a report box widened to its lines) widens the window.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

} // namespace

QWidget *scrolledContent(QDialog *window)
{
    auto *frame = new QVBoxLayout(window);
    frame->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new ContentArea(window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    frame->addWidget(scroll);
    return content;
}

void noDefaultButton(QDialog *window)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        button->setAutoDefault(false);
}

QFormLayout *fieldRows(std::initializer_list<FieldRow> rows, QObject *context, const std::function<void()> &changed)
{
    auto *layout = new QFormLayout;
    for (const FieldRow &row : rows) {
        fitFieldToText(row.field, QString::fromLatin1(row.longest));
        layout->addRow(QString::fromUtf8(row.caption), row.field);
        QObject::connect(row.field, &QLineEdit::textChanged, context, changed);
    }
    return layout;
}

void showReport(QPlainTextEdit *report, const QString &text, bool message)
{
    report->setLineWrapMode(message ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    report->setPlainText(text);
}

QString reportText(const std::vector<std::string> &lines, const std::vector<std::string> &notes)
{
    QStringList all;
    for (const std::vector<std::string> *part : {&lines, &notes}) {
        for (const std::string &line : *part)
            all << QString::fromStdString(line);
    }
    return all.join('\n');
}
