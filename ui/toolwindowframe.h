// What every tool window has in common, so that a window holds only its own content: the frame
// (font, title, deletion when closed, a first size within the screen), rows of captioned fields,
// and the report box's text for an outcome.
#pragma once

#include "calc/outcome.h"

#include <QPlainTextEdit>
#include <QSize>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QFormLayout;
class QLineEdit;
class QObject;

// The window's font and title, deleted when closed, and `size` (where valid) as far as the
// screen it opens on has room.
void frameToolWindow(QDialog *window, const QString &title, QSize size);

// The widget that holds the window's content, in a scroll area that fills the window: a window
// whose content is taller or wider than the screen (a large scale on a small screen) still fits
// it, and scrolls.
QWidget *scrolledContent(QDialog *window);

// For a window that computes as one types: Enter in a field presses none of its buttons.
void noDefaultButton(QDialog *window);

struct FieldRow
{
    const char *caption;
    QLineEdit *field;
    const char *longest; // the longest text it takes, for its width
};
// The rows, each field wide enough for its longest text and calling `changed` at each change.
QFormLayout *fieldRows(std::initializer_list<FieldRow> rows, QObject *context, const std::function<void()> &changed);

// The lines and, after them, the notes, as the report box shows them.
QString reportText(const std::vector<std::string> &lines, const std::vector<std::string> &notes = {});

// A report's lines as they stand, columns kept; a message wrapped to the box, so that it
// reads without scrolling sideways.
void showReport(QPlainTextEdit *report, const QString &text, bool message);

// The outcome in the report box: its message, or its result's lines; the result where there is one.
template <typename Result> std::optional<Result> showOutcome(QPlainTextEdit *report, const Outcome<Result> &outcome)
{
    if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
        showReport(report, QString::fromStdString(message->text), true);
        return std::nullopt;
    }
    const Result &result = std::get<Result>(outcome);
    showReport(report, reportText(result.lines), false);
    return result;
}
