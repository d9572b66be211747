// The last folder of the session.
#include "ui/lastfolder.h"

#include <QDir>
#include <QFileInfo>

QString LastFolder::folder() const
{
    // The stored folder is checked at each call: one deleted since gives way to the home folder,
    // yet stays in folder_.
    return folder_.isEmpty() || !QFileInfo(folder_).isDir() ? QDir::homePath() : folder_;
}

QString LastFolder::suggest(const QString &name) const
{
    return QDir(folder()).filePath(name);
}

void LastFolder::remember(const QString &chosen)
{
    if (!chosen.isEmpty())
        folder_ = QFileInfo(chosen).absolutePath();
}
