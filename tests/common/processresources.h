// What the test process holds open: its threads and its sockets, so that a test can tell
// that a finished piece of work left nothing running.
#pragma once

#include <QDir>
#include <QFileInfo>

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
