// Safe file writing with QSaveFile.
#include "render/savedfile.h"

#include "runtime/exceptions.h"
#include "runtime/filetarget.h"

#include <QFileInfo>
#include <QSaveFile>

void saveFile(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    const std::optional<std::string> target = fileToReplace(path.toStdString());
    if (!target)
        throw Exception(QFileInfo(path).fileName().toStdString() + " に書き込めません");
    QSaveFile file(QString::fromStdString(*target));
    if (!file.open(QIODevice::WriteOnly) || !write(file) || !file.commit())
        throw Exception(QFileInfo(path).fileName().toStdString() + " に書き込めません");
}
