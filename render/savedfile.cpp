// Safe file writing with QSaveFile.
#include "render/savedfile.h"

#include "runtime/exceptions.h"

#include <QFileInfo>
#include <QSaveFile>

void saveFile(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !write(file) || !file.commit())
        throw Exception(QFileInfo(path).fileName().toStdString() + " に書き込めません");
}
