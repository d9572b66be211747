// A field's text kept under "window/field" at every change.
#include "ui/fieldmemory.h"

#include <QLineEdit>

// Restores each field before connecting it, so restoring writes nothing back; later changes go to
// the same key. The memory is captured by reference and must outlive the fields.
void keepFields(FieldMemory &memory, const QString &window,
                std::initializer_list<std::pair<const char *, QLineEdit *>> fields)
{
    for (const auto &[name, field] : fields) {
        const QString key = window + QLatin1Char('/') + QLatin1String(name);
        if (const auto kept = memory.find(key); kept != memory.end())
            field->setText(kept->second);
        QObject::connect(field, &QLineEdit::textChanged, field,
                         [&memory, key](const QString &text) { memory[key] = text; });
    }
}
