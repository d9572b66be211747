// The titles of the boxes, taken from the program file's name.
#pragma once

#include <QString>

// The file name without folder and extension, its first character unchanged, the rest in
// lower case: the title of the message box and the default error box.
QString applicationTitle(const QString &programPath);

// The file name with its extension: the title of the math-library error box.
QString programFileName(const QString &programPath);
