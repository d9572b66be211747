// An optional field's text, trimmed, or none.
#include "ui/giventext.h"

#include <QLineEdit>

std::optional<std::string> givenText(const QLineEdit *field)
{
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
}
