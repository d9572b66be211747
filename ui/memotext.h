// The text of a memo as the system sees it: every line followed by CR LF, the last included.
#pragma once

#include "calc/outcome.h"

#include <QString>

class QPlainTextEdit;

// The whole report as the memo's text, set in one go, with the view on its first line.
void setMemoLines(QPlainTextEdit *memo, const ReportLines &lines);

// A text whose lines end with CR LF.
void setMemoText(QPlainTextEdit *memo, const QString &text);

QString memoText(const QPlainTextEdit *memo);
