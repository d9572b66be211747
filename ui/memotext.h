// The text of a memo as the system sees it: every line followed by CR LF, the last included.
#pragma once

#include <QString>

class QPlainTextEdit;

// A text whose lines end with CR LF.
void setMemoText(QPlainTextEdit *memo, const QString &text);

QString memoText(const QPlainTextEdit *memo);
