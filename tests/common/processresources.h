// What the test process holds open: its threads and its sockets, so that a test can tell
// that a finished piece of work left nothing running.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

inline int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

inline int socketCount()
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    int sockets = 0;
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
        sockets += fd.symLinkTarget().contains(QLatin1String("socket:"));
    return sockets;
}

// The names of the libraries and modules the process has mapped ("libQt6Sql.so.6", ...).
inline QStringList mappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList names;
    if (!maps.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int slash = line.lastIndexOf('/');
        const QString name = slash < 0 ? QString() : QString::fromUtf8(line.mid(slash + 1));
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}
