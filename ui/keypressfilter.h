// Hands every character typed into a line edit, or committed to it by an input method, to a
// key-press handler that may refuse it.
#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QLineEdit;

class KeyPressFilter : public QObject
{
    Q_OBJECT

public:
    // The handler gets the field's whole text before the character and the character; it
    // refuses the character by setting it to 0.
    using Handler = std::function<void(const QString &fieldText, QChar &key)>;

    using QObject::QObject;
    void attach(QLineEdit *field, Handler handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The characters of the text that the handler lets through, each judged against the field's
    // text with the ones before it applied.
    QString accepted(QLineEdit *field, const Handler &handler, const QString &text) const;

    QHash<QLineEdit *, Handler> handlers_;
};
