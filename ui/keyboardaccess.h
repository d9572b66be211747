// Reaching a page's buttons from the keyboard: Enter in the last field of a page runs its
// calculation, and Alt with a letter presses a button without a row of Tabs.
#pragma once

#include <QObject>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QWidget;

// Enter or Return in the field presses the button, as a default button would; the field's
// own key filter never sees the key.
class EnterRunsButton : public QObject
{
    Q_OBJECT

public:
    EnterRunsButton(QLineEdit *field, QPushButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *button_;
};

// Each of the keys ("Alt+В", and "Alt+D" for the same key on a Latin layout) presses the button
// while the focus is within the scope. The caption's text stays as it is; the first of its
// letters that a key names is drawn underlined, where the platform's style underlines mnemonics.
void pressOnKeys(QPushButton *button, QWidget *scope, const QStringList &keys);
