// Box titles from the program file's name.
#include "ui/applicationtitle.h"

#include <QFileInfo>

QString applicationTitle(const QString &programPath)
{
    const QString name = QFileInfo(programPath).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

QString programFileName(const QString &programPath)
{
    return QFileInfo(programPath).fileName();
}
