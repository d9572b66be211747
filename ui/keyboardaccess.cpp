// Keyboard access: Enter in a page's last field runs it, Alt with either layout's letter
// presses a button.
#include "ui/keyboardaccess.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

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
