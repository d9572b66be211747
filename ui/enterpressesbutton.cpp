// Enter on a focused button.
#include "ui/enterpressesbutton.h"

#include <QKeyEvent>
#include <QPushButton>

// Lets Enter click a focused button through an event filter; only buttons that exist at
// construction are watched, so create it after them.
EnterPressesButton::EnterPressesButton(QWidget *window) : QObject(window)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        button->installEventFilter(this);
}

bool EnterPressesButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    auto *button = qobject_cast<QPushButton *>(watched);
    // The keypad's Enter carries KeypadModifier, which is therefore allowed; other modifiers pass
    // through.
    if (!button || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (button->isEnabled())
        button->click();
    return true;
}
