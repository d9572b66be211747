// The key-press filter. Keys that produce no character (arrows, Home, End, Delete, Tab) pass;
// Ctrl with a letter stands for its control character, so the clipboard shortcuts are judged
// (and refused) like any other control character.
#include "ui/keypressfilter.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The character a key press types, or a null character for a key that types none.
QString typedText(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return {};
    case Qt::Key_Backspace:
        return QString(QChar(8));
    default:
        break;
    }
    if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return QString(QChar(event->key() - Qt::Key_A + 1));
    return event->text();
}

} // namespace

void KeyPressFilter::attach(QLineEdit *field, Handler handler)
{
    handlers_.insert(field, std::move(handler));
    field->installEventFilter(this);
    connect(field, &QObject::destroyed, this, [this, field] { handlers_.remove(field); });
}

QString KeyPressFilter::accepted(QLineEdit *field, const Handler &handler, const QString &text) const
{
    QString fieldText = field->text();
    QString passed;
    for (const QChar c : text) {
        QChar key = c;
        handler(fieldText, key);
        if (key.isNull())
            continue;
        passed += key;
        fieldText += key;
    }
    return passed;
}

bool KeyPressFilter::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    const auto handler = field ? handlers_.constFind(field) : handlers_.cend();
    if (handler == handlers_.cend())
        return false;

    if (event->type() == QEvent::KeyPress) {
        const QString text = typedText(static_cast<QKeyEvent *>(event));
        if (text.isEmpty())
            return false;
        const QString passed = accepted(field, *handler, text);
        if (passed == text)
            return false;
        if (!passed.isEmpty())
            field->insert(passed);
        return true;
    }

    if (event->type() == QEvent::InputMethod) {
        auto *input = static_cast<QInputMethodEvent *>(event);
        const QString commit = input->commitString();
        const QString passed = accepted(field, *handler, commit);
        if (passed == commit)
            return false;
        // The same event with only the characters that pass; it comes through here again and
        // passes unchanged.
        QInputMethodEvent filtered(input->preeditString(), input->attributes());
        filtered.setCommitString(passed, input->replacementStart(), input->replacementLength());
        QCoreApplication::sendEvent(field, &filtered);
        return true;
    }
    return false;
}
