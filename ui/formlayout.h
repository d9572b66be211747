// The window's font and the fitting of the designed layout to it.
#pragma once

#include <QFont>

class QLineEdit;
class QString;
class QWidget;

// The designed layout assumes a font whose text is 18 pixels high at 96 dpi.
constexpr int kDesignedTextHeight = 18;

// "MS Sans Serif" where it exists, else a narrow sans-serif, at a size whose text is 18 pixels
// high at 96 dpi, so that the Russian captions fit the designed controls.
QFont windowFont();

// Scales the form's client size and every control's position and size by the ratio of the
// font's text height to the designed one, then lets labels take the width of their text
// (right-aligned ones keep their right edge) and widens a button to its caption where needed.
void fitLayoutToFont(QWidget *form);

// At least as wide as the text takes in the field's font, with its frame and margins.
void fitFieldToText(QLineEdit *field, const QString &longest);
