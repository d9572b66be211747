// Keyboard access: Enter in a page's last field runs it, Alt with either layout's letter
// presses a button.
#include "ui/keyboardaccess.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>
#include <QStyleOptionButton>

namespace {

// Draws one button's caption as if it held '&' before the key's letter. The text itself keeps
// no '&': that would give the button a mnemonic shortcut of its own, which the pages' Alt+В on
// several buttons would make ambiguous.
class UnderlinedLetter : public QProxyStyle
{
public:
    explicit UnderlinedLetter(qsizetype at) : at_(at) {}

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (element != CE_PushButtonLabel || !button || button->text.size() <= at_)
            return QProxyStyle::drawControl(element, option, painter, widget);
        QStyleOptionButton marked(*button);
        marked.text.insert(at_, QLatin1Char('&'));
        QProxyStyle::drawControl(element, &marked, painter, widget);
    }

private:
    qsizetype at_;
};

// Where the caption holds the letter of one of the keys, the first such key's.
qsizetype keyLetterIn(const QString &caption, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QString letter = key.section(QLatin1Char('+'), -1);
        const qsizetype at = caption.indexOf(letter, 0, Qt::CaseInsensitive);
        if (letter.size() == 1 && letter.front().isLetter() && at >= 0)
            return at;
    }
    return -1;
}

} // namespace

EnterRunsButton::EnterRunsButton(QLineEdit *field, QPushButton *button) : QObject(field), button_(button)
{
    field->installEventFilter(this);
}

bool EnterRunsButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (button_->isEnabled() && button_->isVisible())
        button_->click();
    return true;
}

void pressOnKeys(QPushButton *button, QWidget *scope, const QStringList &keys)
{
    if (const qsizetype at = keyLetterIn(button->text(), keys); at >= 0) {
        auto *style = new UnderlinedLetter(at);
        style->setParent(button);
        button->setStyle(style);
    }
    for (const QString &key : keys) {
        auto *shortcut = new QShortcut(QKeySequence(key), scope);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled() && button->isVisible()) {
                button->setFocus(Qt::ShortcutFocusReason);
                button->click();
            }
        });
    }
}
