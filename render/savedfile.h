// Writing a file so that a failure leaves any existing file as it was.
#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Writes through a temporary file that replaces the file only when everything was written,
// and only a file that fileToReplace allows; raises Exception with "<path> に書き込めません（<why>）"
// otherwise.
void saveFile(const QString &path, const std::function<bool(QIODevice &)> &write);
